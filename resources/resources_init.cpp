// Keeps the static resource library from being empty; the resources register themselves.
namespace penmarl_resources_anchor {
int anchor = 0;
}

/*
 * Generates a notes file in RTF together with the plain text a reader should extract from it, for
 * the benchmarks to read and check. Generator takes every choice from a seeded Random, so a size
 * and a seed fix the bytes. It writes through Emitter, which adds to the RTF and the plain text
 * together and tracks whether a control word still needs a delimiting space. Generator::run emits
 * the header, then paragraphs until the size budget has no room for another step, then the closing
 * brace. writeNotesFile saves the RTF of generateNotes through QSaveFile.
 */
#include "bench/notes_generator.h"

#include <QSaveFile>

namespace bench {

namespace {

// splitmix64: the standard library's distributions differ between implementations, and the
// same seed must give the same file everywhere.
class Random
{
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Takes next() modulo n, giving 0 to n-1, so n must be positive. between is inclusive at both
    // ends: between(2, 6) draws one of five values, 2 to 6.
    int below(int n) { return int(next() % quint64(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    // below(100) lies in 0..99, so percent(8) holds for draws 0..7, about 8 in 100.
    bool percent(int p) { return below(100) < p; }
    template<typename T, size_t N>
    const T &pick(const T (&items)[N])
    {
        return items[below(int(N))];
    }

private:
    quint64 m_state;
};

constexpr const char16_t *kWords[] = {
    u"the", u"and", u"a", u"to", u"of", u"in", u"for", u"on", u"with", u"at", u"from", u"by",
    u"about", u"after", u"before", u"again", u"also", u"only", u"just", u"still", u"maybe", u"soon",
    u"meeting", u"call", u"letter", u"order", u"invoice", u"price", u"list", u"page", u"note",
    u"idea", u"plan", u"week", u"month", u"morning", u"evening", u"weekend", u"holiday", u"trip",
    u"train", u"ticket", u"hotel", u"room", u"garden", u"kitchen", u"recipe", u"soup", u"bread",
    u"coffee", u"milk", u"paper", u"printer", u"disk", u"modem", u"password", u"backup", u"update",
    u"version", u"file", u"folder", u"program", u"computer", u"screen", u"mouse", u"keyboard",
    u"birthday", u"present", u"friend", u"family", u"doctor", u"dentist", u"bank", u"account",
    u"number", u"address", u"phone", u"message", u"answer", u"question", u"problem", u"reason",
    u"bring", u"buy", u"send", u"check", u"ask", u"remember", u"write", u"read", u"fix", u"install",
    u"book", u"cancel", u"pay", u"visit", u"return", u"finish", u"start", u"try", u"need", u"want",
    u"new", u"old", u"big", u"small", u"cheap", u"late", u"early", u"next", u"last", u"important",
    u"quick", u"long", u"short", u"free", u"open", u"closed", u"first", u"second", u"good", u"bad"};

// Code page 1252 letters and punctuation, written as \'xx.
constexpr const char16_t *kAccented[] = {
    u"café", u"naïve", u"Müller", u"Straße", u"façade", u"über", u"crème brûlée", u"señor",
    u"Åsa", u"smørbrød", u"déjà vu", u"jalapeño", u"Zoë", u"résumé", u"Ærø", u"Göteborg",
    u"€25", u"don’t", u"it’s", u"“fine”", u"10–12", u"wait…", u"£3.50", u"½ price"};

// Beyond code page 1252, written as \uN?; CJK above U+7FFF comes out negative.
constexpr const char16_t *kUnicode[] = {
    u"Αθήνα", u"καλημέρα", u"ευχαριστώ", u"Ελλάδα", u"λόγος", u"Москва", u"спасибо",
    u"日本語", u"東京", u"北京", u"中文", u"漢字", u"こんにちは", u"한국어"};

constexpr const char16_t *kNames[] = {
    u"Anna", u"Bernd", u"Carla", u"David", u"Eva", u"Frank", u"Greta", u"Hans",
    u"Ines", u"Jonas", u"Karin", u"Lukas", u"Maria", u"Nils", u"Olga", u"Peter"};

constexpr const char16_t *kSites[] = {
    u"example", u"notes", u"mailhost", u"garden", u"recipes", u"club", u"news", u"music",
    u"photo", u"travel", u"shop", u"weather", u"games", u"support", u"downloads", u"library"};

constexpr const char16_t *kDomains[] = {u"com", u"net", u"org", u"de", u"co.uk", u"info"};

constexpr const char16_t *kNoteStarts[] = {
    u"TODO:", u"Call", u"Remember:", u"Buy", u"Ask", u"Done:", u"Tuesday:", u"Idea:"};

// The control's own header: its font table, with the Symbol font its bullets use, and its
// colour table, whose first entry is the automatic colour.
constexpr char kHeader[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss\\fcharset0 Arial;}"
    "{\\f3\\froman\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs17 ";
constexpr char kClosing[] = "}\r\n";
constexpr char kBulletFirst[] =
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200";
constexpr char kBulletNext[] = "{\\pntext\\f1\\'B7\\tab}";

// The longest thing emitted after the size check: a run of words or a link with its markup,
// a paragraph mark and the closing brace.
constexpr int kLargestStep = 100;

int cp1252Byte(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF)
        return c;
    switch (c) {
    case u'€': return 0x80;
    case u'…': return 0x85;
    case u'‘': return 0x91;
    case u'’': return 0x92;
    case u'“': return 0x93;
    case u'”': return 0x94;
    case u'–': return 0x96;
    case u'—': return 0x97;
    default: return -1;
    }
}

// Keeps the RTF and the text a reader should find in step.
class Emitter
{
public:
    explicit Emitter(GeneratedNotes &out)
        : m_out(out)
    {
    }

    // A control word, or several; a space goes in before any text that follows.
    void control(const char *words)
    {
        m_out.rtf += words;
        m_needsDelimiter = true;
    }
    // RTF that delimits itself and shows nothing (a closing brace, a bullet's marker group).
    void raw(const char *rtf)
    {
        m_out.rtf += rtf;
        m_needsDelimiter = false;
    }
    // The RTF gets each character escaped, while plainText gets the string unchanged; this is how
    // the two stay in step.
    void text(QStringView s)
    {
        for (const QChar qc : s)
            character(qc.unicode());
        m_out.plainText += s;
    }
    void tab()
    {
        control("\\tab");
        m_out.plainText += u'\t';
    }
    void paragraphEnd()
    {
        raw("\\par\r\n");
        m_out.plainText += u'\n';
    }
    qsizetype size() const { return m_out.rtf.size(); }

private:
    void character(char16_t c)
    {
        if (c >= 0x20 && c < 0x7F) {
            if (m_needsDelimiter)
                m_out.rtf += ' ';
            if (c == u'\\' || c == u'{' || c == u'}')
                m_out.rtf += '\\';
            m_out.rtf += char(c);
        } else if (const int b = cp1252Byte(c); b >= 0) {
            // Lowercase two-digit hex, as number(b, 16) gives it: é (0xE9) becomes \'e9.
            m_out.rtf += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            m_out.rtf += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
        m_needsDelimiter = false;
    }

    GeneratedNotes &m_out;
    bool m_needsDelimiter = false;
};

class Generator
{
public:
    // The budget holds back kClosing (sizeof counts the terminating zero, hence the minus one), so
    // the file stays within sizeBytes once the closing is added. 1000 bytes leave a budget of 997.
    Generator(qint64 sizeBytes, quint64 seed, GeneratedNotes &out)
        : m_random(seed)
        , m_emit(out)
        , m_out(out)
        , m_budget(sizeBytes - qint64(sizeof kClosing - 1))
    {
    }

    void run()
    {
        m_out.rtf.reserve(qsizetype(m_budget + kLargestStep));
        m_emit.raw(kHeader);
        // The first link comes within 200 bytes of the header's end; token then places each later
        // link 100 to 300 bytes past the previous mark, about 200 on average.
        m_nextLink = m_emit.size() + m_random.below(200);
        // When sizeBytes is smaller than the header, full() is already true, and the file is just
        // kHeader and kClosing.
        while (!full())
            paragraph();
        m_emit.raw(kClosing);
    }

private:
    // Also checked inside the list, prose and sentence loops, so a long paragraph stops partway
    // through. With a budget of 997, the loops stop once the RTF passes 897 bytes.
    bool full() const { return m_emit.size() + kLargestStep > m_budget; }

    void paragraph()
    {
        // One draw picks the kind: 0..11 a bullet list (12%), 12..56 prose (45%), 57..76 a note
        // line (20%), 77..84 a heading (8%), and 85..99 an empty paragraph (15%) that is only a
        // paragraph mark.
        const int kind = m_random.below(100);
        if (kind < 12) {
            // The list ends each of its items with a paragraph mark, so none is added here.
            bulletList();
            return;
        }
        // Every other kind leaves a list first, so bullet formatting does not carry into the next
        // paragraph.
        leaveList();
        if (kind < 57)
            prose();
        else if (kind < 77)
            noteLine();
        else if (kind < 85)
            heading();
        m_emit.paragraphEnd();
    }

    void leaveList()
    {
        if (m_inList)
            m_emit.control("\\pard");
        m_inList = false;
    }

    void bulletList()
    {
        const int items = m_random.between(2, 6);
        for (int i = 0; i < items && !full(); ++i) {
            // Each list starts with kBulletFirst, which begins with \pard and sets up the bullet,
            // and later items need only the kBulletNext marker group. kBulletFirst goes through
            // control because it ends in a control word.
            if (i == 0 || !m_inList)
                m_emit.control(kBulletFirst);
            else
                m_emit.raw(kBulletNext);
            m_inList = true;
            sentence(m_random.between(2, 9), false);
            m_emit.paragraphEnd();
        }
    }

    void prose()
    {
        const int sentences = m_random.between(1, 5);
        for (int i = 0; i < sentences && !full(); ++i) {
            if (i > 0)
                m_emit.text(u" ");
            // Prose sentences start with a capital and end with a mark, and a space joins each
            // sentence to the one before.
            sentence(m_random.between(5, 16), true);
        }
    }

    void noteLine()
    {
        const int kind = m_random.below(3);
        if (kind == 0) {
            // A day.month.year stamp; days stop at 28, which exists in every month.
            m_emit.text(QString::asprintf("%02d.%02d.%d ", m_random.between(1, 28), m_random.between(1, 12),
                                          m_random.between(1998, 2002)));
        } else if (kind == 1) {
            // Name, colon, tab and a number shaped 000-0000; plainText gets a real tab here, which
            // the test looks for after a colon.
            m_emit.text(QString::fromUtf16(m_random.pick(kNames)) + u':');
            m_emit.tab();
            m_emit.text(QString::asprintf("%03d-%04d ", m_random.below(1000), m_random.below(10000)));
        } else {
            m_emit.text(QString::fromUtf16(m_random.pick(kNoteStarts)) + u' ');
        }
        sentence(m_random.between(3, 10), false);
    }

    void heading()
    {
        // Bold at \fs24, then back to plain at \fs17, the body size that kHeader sets.
        m_emit.control("\\b\\fs24");
        m_emit.text(capitalized(m_random.pick(kWords)));
        const int words = m_random.between(0, 3);
        for (int i = 0; i < words; ++i)
            m_emit.text(u' ' + capitalized(m_random.pick(kWords)));
        m_emit.control("\\b0\\fs17");
    }

    void sentence(int tokens, bool punctuated)
    {
        for (int i = 0; i < tokens && !full(); ++i) {
            // About 8 in 100 gaps between tokens are a comma and a space.
            if (i > 0)
                m_emit.text(m_random.percent(8) ? u", " : u" ");
            token(i == 0 && punctuated);
        }
        if (punctuated)
            m_emit.text(m_random.percent(85) ? u"." : m_random.percent(50) ? u"!" : u"?");
    }

    void token(bool capital)
    {
        // Links are placed by byte position rather than by a draw, so their count follows the
        // file's size.
        if (m_emit.size() >= m_nextLink) {
            link();
            m_nextLink += m_random.between(100, 300);
            return;
        }
        // Kinds by draw: 0..4 bold, 5..8 italic, 9..10 colour 2, 11 colour 3 and bold, 12..13 font
        // 2 at size 20, 14..16 code page text, 17..18 Unicode text, 19..20 a time such as 9:45,
        // 21..99 (79%) a plain word.
        const int kind = m_random.below(100);
        if (kind < 5)
            run("\\b", "\\b0");
        else if (kind < 9)
            run("\\i", "\\i0");
        else if (kind < 11)
            run("\\cf2", "\\cf0");
        else if (kind < 12)
            run("\\cf3\\b", "\\cf0\\b0");
        else if (kind < 14)
            run("\\f2\\fs20", "\\f0\\fs17");
        else if (kind < 17)
            m_emit.text(QString::fromUtf16(m_random.pick(kAccented)));
        else if (kind < 19)
            m_emit.text(QString::fromUtf16(m_random.pick(kUnicode)));
        else if (kind < 21)
            m_emit.text(QString::asprintf("%d:%02d", m_random.between(7, 22), m_random.below(4) * 15));
        else
            m_emit.text(capital ? capitalized(m_random.pick(kWords)) : QString::fromUtf16(m_random.pick(kWords)));
    }

    // A few words in another format, opened and closed the way the control does it.
    void run(const char *on, const char *off)
    {
        // Formats are switched on and off with control words rather than a group, so each off
        // string must undo its on string exactly; \f0\fs17 restores the body font and size.
        m_emit.control(on);
        const int words = m_random.between(1, 3);
        for (int i = 0; i < words; ++i) {
            if (i > 0)
                m_emit.text(u" ");
            m_emit.text(QString::fromUtf16(m_random.pick(kWords)));
        }
        m_emit.control(off);
    }

    void link()
    {
        m_emit.control("\\cf1\\ul");
        m_emit.text(linkText());
        m_emit.control("\\cf0\\ulnone");
        ++m_out.links;
    }

    QString linkText()
    {
        const QString site = QString::fromUtf16(m_random.pick(kSites));
        const QString host = site + u'.' + QString::fromUtf16(m_random.pick(kDomains));
        const QString word = QString::fromUtf16(m_random.pick(kWords));
        const QString name = QString::fromUtf16(m_random.pick(kNames)).toLower();
        const int n = m_random.below(1000);
        switch (m_random.below(9)) {
        case 0: return QStringLiteral("http://www.") + host + u'/' + word + QStringLiteral(".html");
        case 1: return QStringLiteral("https://") + host + u'/' + word + QStringLiteral("?id=") + QString::number(n);
        case 2: return QStringLiteral("www.") + host + u'/' + word;
        case 3: return QStringLiteral("ftp://ftp.") + host + QStringLiteral("/pub/") + word + u'-' + QString::number(n) + QStringLiteral(".zip");
        case 4: return QStringLiteral("mailto:") + name + u'@' + host;
        case 5: return QStringLiteral("irc://irc.") + site + QStringLiteral(".net/#") + word;
        case 6: return QStringLiteral("aim:goim?screenname=") + name + QString::number(n);
        case 7: return QStringLiteral("palace://") + host + QStringLiteral(":9998");
        default: return name + u'.' + word + u'@' + host;
        }
    }

    static QString capitalized(const char16_t *word)
    {
        QString s = QString::fromUtf16(word);
        // Only the first character is uppercased; every word in kWords is non-empty, so s[0]
        // exists.
        s[0] = s[0].toUpper();
        return s;
    }

    Random m_random;
    Emitter m_emit;
    GeneratedNotes &m_out;
    qint64 m_budget;
    qint64 m_nextLink = 0;
    bool m_inList = false;
};

} // namespace

// Generator writes into notes through references, so notes must outlive it; the temporary
// Generator is destroyed at the end of this statement, before notes is returned.
GeneratedNotes generateNotes(qint64 sizeBytes, quint64 seed)
{
    GeneratedNotes notes;
    Generator(sizeBytes, seed, notes).run();
    return notes;
}

bool writeNotesFile(const QString &path, qint64 sizeBytes, QString *error)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file there as it was. error must not be null; it is set only on failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The default seed, so the size alone picks the bytes.
    file.write(generateNotes(sizeBytes).rtf);
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace bench

// Feeds arbitrary bytes to the settings file reader: line splitting and the number readers, in
// the locales with a point and with a comma.
#include "app/settings_file.h"

#include <QLocale>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = settings::splitLines(bytes);
    if (lines.size() > 8)
        __builtin_trap();
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German), QLocale(QLocale::Arabic)};
    for (const QLocale &locale : locales) {
        for (const QString &line : lines) {
            if (const std::optional<float> value = settings::parseSingle(line, locale)) {
                if (settings::formatSingle(*value, locale).size() > 20)
                    __builtin_trap();
            }
            if (const std::optional<qint32> value = settings::parseLong(line, locale))
                (void)settings::formatPrinted(*value);
        }
    }
    return 0;
}

/*
 * Checks the text conversions behind the settings file: single-precision numbers written and read
 * under a given locale, 32-bit integers written in a padded printed form and read back, and raw
 * file bytes split into lines. Each test slot pairs with a _data slot whose rows QtTest feeds it
 * one at a time. QFETCH reads each column by the name and type given to addColumn, so the two must
 * agree. No widgets are involved, so the GUI-less test main is enough.
 */
#include "app/settings_file.h"

#include <QLocale>
#include <QTest>

class TestSettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void formatSingle_data();
    void formatSingle();
    void formatPrinted_data();
    void formatPrinted();
    void parseSingle_data();
    void parseSingle();
    void parseLong_data();
    void parseLong();
    void splitLines_data();
    void splitLines();
};

void TestSettingsFile::formatSingle_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("typical") << 1500.0f << "en_US" << "1500";
    QTest::newRow("negative") << -60.0f << "en_US" << "-60";
    QTest::newRow("zero") << 0.0f << "en_US" << "0";
    QTest::newRow("fraction, point") << 1234.5f << "en_US" << "1234.5";
    QTest::newRow("fraction, comma") << 1234.5f << "de_DE" << "1234,5";
    QTest::newRow("negative fraction, comma") << -0.25f << "de_DE" << "-0,25";
    // Locales whose minus is U+2212 or carries a direction mark: an ASCII minus still.
    QTest::newRow("negative, Swedish") << -120.0f << "sv_SE" << "-120";
    QTest::newRow("negative, Arabic") << -120.0f << "ar_EG" << "-120";
    QTest::newRow("negative, Persian") << -1500.0f << "fa_IR" << "-1500";
    // Up to seven significant digits print in plain form with no group separator; at 123456789 the
    // eighth digit forces exponent form, rounded to 1.234568 with a signed two-digit exponent.
    QTest::newRow("seven digits") << 1234567.0f << "en_US" << "1234567";
    QTest::newRow("large: exponent") << 123456789.0f << "en_US" << "1.234568E+08";
    QTest::newRow("large, comma") << 123456789.0f << "de_DE" << "1,234568E+08";
    QTest::newRow("small: no exponent") << 0.0001f << "en_US" << "0.0001";
    // 0.0001 still prints plainly while 0.00001 switches to exponent form, and trailing zeros of
    // the mantissa are dropped, giving 1E-05.
    QTest::newRow("very small: exponent") << 0.00001f << "en_US" << "1E-05";
    QTest::newRow("no trailing zeros") << 2.5f << "en_US" << "2.5";
    QTest::newRow("rounded to 7 digits") << 1.0f / 3.0f << "en_US" << "0.3333333";
    QTest::newRow("largest single") << 3.4028235e38f << "en_US" << "3.402823E+38";
}

void TestSettingsFile::formatSingle()
{
    QFETCH(float, value);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    const QString written = settings::formatSingle(value, QLocale(locale));
    QCOMPARE(written, text);
    // Even the largest float, 3.402823E+38, stays well under this 20-character ceiling.
    QVERIFY(written.size() <= 20);
    // What is written reads back under the same locale.
    const std::optional<float> back = settings::parseSingle(written, QLocale(locale));
    QVERIFY(back);
    QCOMPARE(settings::formatSingle(*back, QLocale(locale)), text);
}

void TestSettingsFile::formatPrinted_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("text");
    // Non-negative values get a leading blank where a minus would stand, and every value gets a
    // trailing blank, so 255 becomes " 255 " and -1 becomes "-1 ".
    QTest::newRow("white") << 16777215 << " 16777215 ";
    QTest::newRow("red") << 255 << " 255 ";
    QTest::newRow("black") << 0 << " 0 ";
    QTest::newRow("minus one") << -1 << "-1 ";
    // Written as an expression because the literal 2147483648 does not fit in int before it is
    // negated.
    QTest::newRow("most negative") << qint32(-2147483647 - 1) << "-2147483648 ";
}

void TestSettingsFile::formatPrinted()
{
    QFETCH(qint32, value);
    QFETCH(QString, text);
    QCOMPARE(settings::formatPrinted(value), text);
    // The C locale suffices for reading back, since the printed form has no separators, and the
    // surrounding blanks are accepted.
    QCOMPARE(settings::parseLong(text, QLocale::c()), std::optional<qint32>(value));
}

void TestSettingsFile::parseSingle_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<float>("value");
    QTest::newRow("plain") << "1500" << "en_US" << true << 1500.0f;
    QTest::newRow("blanks around") << "  -60  " << "en_US" << true << -60.0f;
    QTest::newRow("comma locale") << "12,5" << "de_DE" << true << 12.5f;
    // A point is accepted even where the locale uses a comma, so both 12.5 and 12,5 read as 12.5
    // under de_DE.
    QTest::newRow("point in comma locale") << "12.5" << "de_DE" << true << 12.5f;
    QTest::newRow("exponent") << "1.5E+03" << "en_US" << true << 1500.0f;
    QTest::newRow("empty") << "" << "en_US" << false << 0.0f;
    QTest::newRow("blank") << "   " << "en_US" << false << 0.0f;
    QTest::newRow("word") << "left" << "en_US" << false << 0.0f;
    QTest::newRow("trailing junk") << "15x" << "en_US" << false << 0.0f;
    // Non-finite values, and values like 1e39 beyond the largest float, are refused rather than
    // turned into infinity.
    QTest::newRow("NaN") << "NaN" << "en_US" << false << 0.0f;
    QTest::newRow("inf") << "inf" << "en_US" << false << 0.0f;
    QTest::newRow("beyond single") << "1e39" << "en_US" << false << 0.0f;
    // The explicit length keeps the embedded NUL, giving the four characters 1, 5, NUL, 0; the
    // number is refused rather than cut off at 15.
    QTest::newRow("NUL inside") << QString::fromLatin1("15\0000", 4) << "en_US" << false << 0.0f;
}

void TestSettingsFile::parseSingle()
{
    QFETCH(QString, line);
    QFETCH(QString, locale);
    QFETCH(bool, readable);
    QFETCH(float, value);
    const std::optional<float> parsed = settings::parseSingle(line, QLocale(locale));
    QCOMPARE(bool(parsed), readable);
    if (readable)
        QCOMPARE(*parsed, value);
}

void TestSettingsFile::parseLong_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint32>("value");
    QTest::newRow("white with blanks") << " 16777215 " << true << 16777215;
    QTest::newRow("negative") << "-1 " << true << -1;
    // Fractions are rounded to the nearest integer with ties going to the even one, so 2.5 gives
    // 2.
    QTest::newRow("half rounds to even") << "2.5" << true << 2;
    // 2^32 does not fit a signed 32-bit value and is refused rather than wrapped.
    QTest::newRow("beyond 32 bits") << "4294967296" << false << 0;
    QTest::newRow("text") << "white" << false << 0;
}

void TestSettingsFile::parseLong()
{
    QFETCH(QString, line);
    QFETCH(bool, readable);
    QFETCH(qint32, value);
    const std::optional<qint32> parsed = settings::parseLong(line, QLocale::c());
    QCOMPARE(bool(parsed), readable);
    if (readable)
        QCOMPARE(*parsed, value);
}

void TestSettingsFile::splitLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("CR alone") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    // CR, LF and the CR LF pair each end a line; a final terminator adds no empty last line, but
    // an empty line between two others is kept.
    QTest::newRow("LF alone") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // At most eight lines are returned; the rest of the input is dropped.
    QTest::newRow("more than eight") << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n")
                                      << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
}

void TestSettingsFile::splitLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(settings::splitLines(bytes), lines);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"

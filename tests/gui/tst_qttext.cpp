// Conversion between the program's Windows-1252 bytes and the Unicode shown on screen.
#include <QtTest>

#include "QtText.h"

using namespace shelvo;

class TestQtText : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs program bytes with the text expected on screen. A lone CR becomes LF. The
    // undefined bytes 0x81, 0x8d, 0x8f, 0x90 and 0x9d map to the code points of the same value,
    // which lets every byte survive the round trip below.
    void bytesBecomeUnicode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("PKZ204G.EXE/Bin") << QString("PKZ204G.EXE/Bin");
        QTest::newRow("empty") << QByteArray("") << QString("");
        QTest::newRow("CR is a line break") << QByteArray("a\rb") << QString("a\nb");
        QTest::newRow("Latin-1 half") << QByteArray("Caf\xe9 \xfc") << QString::fromUtf8("Café ü");
        QTest::newRow("0x80 row") << QByteArray("\x80\x93x\x94\x99") << QString::fromUtf8("€“x”™");
        QTest::newRow("undefined bytes kept")
            << QByteArray("\x81\x8d\x8f\x90\x9d")
            << QString(QChar(0x81)) + QChar(0x8d) + QChar(0x8f) + QChar(0x90) + QChar(0x9d);
        // The explicit length 3 keeps the NUL in the QByteArray; a plain literal would end at it.
        QTest::newRow("NUL inside")
            << QByteArray("a\0b", 3) << QString(QChar('a')) + QChar(0) + 'b';
    }
    void bytesBecomeUnicode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // toStdString copies size() bytes, so the embedded NUL of the last row reaches
        // fromProgramText.
        QCOMPARE(fromProgramText(bytes.toStdString()), text);
    }

    void crLfLinesBecomeOneBreakEach_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QString("a\nb\n");
        QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc") << QString("a\nb\nc");
        // Two breaks are expected here: the first CR stands alone and the second pairs with the
        // LF.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QString("a\n\nb");
        QTest::newRow("CR at the end") << QByteArray("a\r") << QString("a\n");
        QTest::newRow("code page") << QByteArray("Caf\xe9\r\n\x80") << QString::fromUtf8("Café\n€");
        QTest::newRow("empty") << QByteArray("") << QString("");
    }
    void crLfLinesBecomeOneBreakEach() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The view is built from data and size, so no NUL or trailing byte is cut off.
        QCOMPARE(fromProgramLines(std::string_view(bytes.constData(), bytes.size())), text);
    }

    void typedTextBecomesBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QString("ibmnet.cat") << QByteArray("ibmnet.cat");
        QTest::newRow("Latin-1 and 0x80 row")
            << QString::fromUtf8("Café €…") << QByteArray("Caf\xe9 \x80\x85");
        QTest::newRow("outside the code page")
            << QString::fromUtf8("日本 ok") << QByteArray("?? ok");
    }
    void typedTextBecomesBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(toProgramText(text)), bytes);
    }

    void pathTextsAreUtf8WhenTheyCanBe_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("-- Shelvo --  /a/b.cat") << "-- Shelvo --  /a/b.cat";
        QTest::newRow("utf-8 name")
            << QByteArray("/home/z/caf\xc3\xa9.cat") << QString::fromUtf8("/home/z/café.cat");
        // Bytes that are not valid UTF-8 fall back to the code-page reading, so 0xe9 still shows
        // as é.
        QTest::newRow("not utf-8")
            << QByteArray("/home/z/caf\xe9.cat") << QString::fromUtf8("/home/z/café.cat");
        QTest::newRow("line breaks") << QByteArray("Path not found\r'/x/\xc3\xa9'")
                                     << QString::fromUtf8("Path not found\n'/x/é'");
    }
    void pathTextsAreUtf8WhenTheyCanBe() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fromPathText(bytes.toStdString()), text);
    }

    void fileNamesGoBackToTheFileSystemUnchanged() {
        const std::string name = "/home/z/r&d caf\xc3\xa9.cat";
        QCOMPARE(fromFileName(name), QString::fromUtf8("/home/z/r&d café.cat"));
        // The shown name must give back the exact UTF-8 bytes, '&' included, so it opens the same
        // file.
        QCOMPARE(toFileName(fromFileName(name)), name);
    }

    void everyByteSurvivesTheRoundTrip() {
        std::string all;
        for (int b = 0; b < 256; ++b) {
            // CR is left out because it comes back as LF; every other byte, NUL and the undefined
            // ones included, must return unchanged.
            if (b != '\r') all += static_cast<char>(b);
        }
        QCOMPARE(toProgramText(fromProgramText(all)), all);
    }
};

QTEST_MAIN(TestQtText)
#include "tst_qttext.moc"

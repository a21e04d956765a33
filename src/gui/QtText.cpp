/*
 * Converts between the program's Windows-1252 bytes and Qt strings, turning CR into a line break
 * for display. Text that may hold paths is read as UTF-8 when it decodes cleanly. File names go
 * through the locale's encoding in both directions.
 */
#include "QtText.h"

#include <QStringDecoder>

#include "shell/text/CodePage.h"

namespace shelvo {

namespace {
QChar fromProgramByte(unsigned char c) {
    if (c == '\r') return QChar('\n');
    return QChar(static_cast<char16_t>(Cp1252ToUnicode(c)));
}
}  // namespace

QString fromProgramText(const std::string& bytes) {
    // Written in place: the status bar converts a text for every entry a read adds.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (unsigned char c : bytes) *d++ = fromProgramByte(c);
    return out;
}

QString fromProgramLines(std::string_view bytes) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only the CR of a CR LF pair is skipped, and the LF gives the break. For example "a\r\nb"
        // (4 bytes) writes 'a', '\n', 'b'.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        *d++ = fromProgramByte(static_cast<unsigned char>(bytes[i]));
    }
    // Drops the slots left unused by skipped CRs: 3 of the 4 in the example above.
    out.truncate(d - out.data());
    return out;
}

QString fromPathText(const std::string& bytes) {
    // Pure ASCII reads the same either way, so the decoder only runs when some byte is 0x80 or
    // above.
    bool ascii = true;
    for (unsigned char c : bytes) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        // On any decode error the bytes fall through to the Windows-1252 reading below.
        if (!utf8.hasError()) return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return fromProgramText(bytes);
}

QString fromFileName(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toFileName(const QString& name) { return name.toLocal8Bit().toStdString(); }

std::string toProgramText(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar qc : text) {
        char16_t u = qc.unicode();
        // The five bytes the code page leaves undefined are shown as themselves; they go back
        // as themselves too.
        unsigned char byte = 0;
        const char mapped = UnicodeToCp1252(u, byte) ? static_cast<char>(byte) : '?';
        out += mapped;
    }
    return out;
}

}  // namespace shelvo

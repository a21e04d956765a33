#include "QtText.h"

#include <QStringDecoder>

namespace shelvo {

namespace {
// The 0x80 to 0x9F row of Windows-1252; 0 where the code page leaves a byte undefined.
constexpr char16_t kHighRow[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QChar fromProgramByte(unsigned char c) {
    if (c == '\r') return QChar('\n');
    if (c >= 0x80 && c < 0xA0) {
        const char16_t u = kHighRow[c - 0x80];
        return QChar(u ? u : c);
    }
    return QChar(c);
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
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        *d++ = fromProgramByte(static_cast<unsigned char>(bytes[i]));
    }
    out.truncate(d - out.data());
    return out;
}

QString fromPathText(const std::string& bytes) {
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
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHighRow[i] == u && u != 0) mapped = static_cast<char>(0x80 + i);
        }
        // The five bytes the code page leaves undefined are shown as themselves; they go back
        // as themselves too.
        if (u >= 0x80 && u < 0xA0 && kHighRow[u - 0x80] == 0) mapped = static_cast<char>(u);
        out += mapped;
    }
    return out;
}

}  // namespace shelvo

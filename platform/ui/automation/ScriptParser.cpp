#include "platform/ui/automation/ScriptParser.h"

#include <QFile>
#include <QFileInfo>

namespace plat::automation {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r';
}

// Reads one quoted word starting after its opening quote; pos ends after the closing quote.
bool readQuoted(const QString& line, qsizetype& pos, QString& word, QString& error) {
    const qsizetype opened = pos - 1;
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == u'"')
            return true;
        if (c != u'\\') {
            word += c;
            continue;
        }
        if (pos >= line.size())
            break;
        const QChar escaped = line[pos++];
        if (escaped != u'"' && escaped != u'\\') {
            error =
                QStringLiteral("unknown escape \\%1 in quotes (only \\\" and \\\\)").arg(escaped);
            return false;
        }
        word += escaped;
    }
    error = QStringLiteral("the quote opened at column %1 is not closed").arg(opened + 1);
    return false;
}

} // namespace

ParsedLine parseLine(const QString& line, int lineNumber) {
    ParsedLine parsed;
    QStringList words;
    qsizetype pos = 0;
    qsizetype textEnd = 0;
    while (true) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] == u'#')
            break;
        QString word;
        if (line[pos] == u'"') {
            ++pos;
            if (!readQuoted(line, pos, word, parsed.error))
                return parsed;
            if (pos < line.size() && !isBlank(line[pos])) {
                parsed.error =
                    QStringLiteral("a closing quote must end its word (column %1)").arg(pos + 1);
                return parsed;
            }
        } else {
            while (pos < line.size() && !isBlank(line[pos])) {
                if (line[pos] == u'"') {
                    parsed.error = QStringLiteral("a quote inside a word (column %1): quote the "
                                                  "whole argument")
                                       .arg(pos + 1);
                    return parsed;
                }
                word += line[pos++];
            }
        }
        words << word;
        textEnd = pos;
    }
    if (words.isEmpty())
        return parsed;
    parsed.isStep = true;
    parsed.step.line = lineNumber;
    parsed.step.verb = words.takeFirst();
    parsed.step.args = words;
    parsed.step.text = line.left(textEnd).trimmed();
    return parsed;
}

Script parseScript(const QString& text, const QString& scriptDir) {
    Script script;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        ParsedLine parsed = parseLine(lines[i], number);
        if (!parsed.error.isEmpty()) {
            script.errors << QStringLiteral("line %1: %2").arg(number).arg(parsed.error);
            continue;
        }
        if (!parsed.isStep)
            continue;
        parsed.step.scriptDir = scriptDir;
        script.steps.push_back(std::move(parsed.step));
    }
    return script;
}

Script readScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Script script;
        script.errors
            << QStringLiteral("cannot read the script %1: %2").arg(path, file.errorString());
        return script;
    }
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return parseScript(text, QFileInfo(path).absolutePath());
}

} // namespace plat::automation

#pragma once

#include "platform/ui/automation/VerbRegistry.h"

#include <QString>

#include <optional>
#include <vector>

namespace plat::automation {

// Script syntax: one step a line, a verb then its arguments separated by spaces or tabs. An
// argument that holds spaces is written in double quotes, with \" and \\ for a quote and a
// backslash inside. A # at the start of a word (outside quotes) starts a comment that runs to
// the end of the line; blank and comment-only lines are skipped.
struct ParsedLine {
    bool isStep = false; // false for a blank or comment-only line
    Step step;           // verb, args, text and line, when isStep
    QString error;       // why the line is not a step; empty when it parsed
};

ParsedLine parseLine(const QString& line, int lineNumber);

struct Script {
    std::vector<Step> steps;
    // Every line that could not be read, as "line N: reason".
    QStringList errors;
};

// Parses the whole text; scriptDir goes into each step.
Script parseScript(const QString& text, const QString& scriptDir = QString());
// Reads and parses a file; an unreadable file gives one error.
Script readScript(const QString& path);

} // namespace plat::automation

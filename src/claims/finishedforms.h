#pragma once

#include "claims/forminstructions.h"

#include <QString>

namespace wf {

// The finished-forms window's messages about its definitions and items.

// A definition whose fonts this computer lacks, naming the file to read them from.
QString FontFailureText(const QString& definitionPath);
// A definition that could not be read or built in full, with the file and the line of
// its first fault.
QString LoadingFailureText(const QString& definitionPath, const FailureNote& first);
// An invoice number that no job answers to.
QString ItemNotFoundText();

} // namespace wf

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
// The form shown before could not be put away in full (its layout was not saved).
QString UnloadingFailureText();
// A saved layout that could not be read whole.
QString LayoutDefectText();
// An invoice text that cannot name a saved layout's file.
QString LayoutNameRefusedText(const QString& invoiceText);
// An invoice number that no job answers to.
QString ItemNotFoundText();

} // namespace wf

#pragma once

#include <QString>

class QPrinter;

namespace zorv::gui {

// The page setup kept as one string (printer, paper, orientation, margins,
// resolution), so every print job can restore what the user chose once.
namespace PrintSetupString {

QString from(const QPrinter &printer);
// Applies a string made by from(); an empty or unreadable string changes nothing.
void apply(const QString &setup, QPrinter &printer);

} // namespace PrintSetupString
} // namespace zorv::gui

#pragma once
// Captions of a form from the language file: one control, or every member of a control
// array ("optOption(0)", "optOption(1)", ...) found on the form by its object name.

#include <QObject>
#include <QString>
#include <string>

namespace app {

// The caption of key prefix[:]id of the section; a missing or empty value keeps the caption.
void LocalizeCaption(QObject* control, int id, const std::string& section,
                     const std::string& prefix = {});

// Every member i of the array `name` on the form takes the value of key prefix[:]i.
void LocalizeArray(QObject* form, const QString& name, const std::string& section,
                   const std::string& prefix, bool appendColon = false);

}  // namespace app

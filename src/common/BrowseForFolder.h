#pragma once
// The folder picker.

#include <QString>

class QWidget;

// Asks for a folder with prompt as the picker's title: the chosen folder, or the empty text
// when cancelled.
QString BrowseForFolder(QWidget* owner, const QString& prompt);

#include "ui/PageSpeech.h"

TSpeechPage::TSpeechPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Languages"), parent) {}

#pragma once
// Small pieces every editor window shares: number boxes that fall back to a
// default, labelled rows and the "&Ok" (and "&Cancel") button row.
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <cstdint>

class QBoxLayout;
class QFormLayout;
class QPushButton;
class QWidget;

// The box's number, or `fallback` when its text is not a whole number.
std::int32_t BoxNumber(const QLineEdit* box, std::int32_t fallback);
void SetBoxNumber(QLineEdit* box, std::int32_t value);

// A hint box takes at most 66 characters as typed; a longer stored hint is
// shown whole rather than cut on the next store.
void SetHintText(QLineEdit* box, const QString& text);

// A right-aligned "&Ok" button (the default) under `layout`, closing `dialog`
// with accept().
QPushButton* AddOkButton(QDialog* dialog, QBoxLayout* layout);
// The same row with "&Cancel" beside "&Ok", closing `dialog` with reject();
// answers the Cancel button.
QPushButton* AddOkCancelButtons(QDialog* dialog, QBoxLayout* layout, QPushButton** okButton);

// Centred on the owner window when there is one.
void CentreOnOwner(QWidget* window);

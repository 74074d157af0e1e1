#pragma once
// A slim text field at the top of a rules list: the list shows only the rows
// whose name contains the typed text, ignoring case. Escape clears it; the
// count of rows shown stands at its right end.
#include <QLineEdit>

class QLabel;
class TDNDListBox;

class TListFilter : public QLineEdit {
  Q_OBJECT

public:
  static constexpr int FieldHeight = 18;

  // Sits in the list's top strip; the list keeps its place and size.
  explicit TListFilter(TDNDListBox* list);

  TDNDListBox* List() const { return list; }
  // The count as it stands, e.g. "12/40".
  QString CountText() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void ShowCount(int shown, int total);

  TDNDListBox* list;
  QLabel* count;
};

// One line per page: a filter for `list`, named after the list.
TListFilter* AddListFilter(TDNDListBox* list);

#pragma once
// The pieces the small modal dialogs are made of, placed at fixed pixel positions as their
// templates place them: fixed texts, entry fields (sunken, centred, tab stops) and the
// "确定"/"取消" pair.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/panel.h"

namespace kvl {

struct DialogButtons {
  QPushButton* ok;
  QPushButton* cancel;
};

// A dialog of the given client size and title, with the window's base font.
void SetUpDialog(QDialog* dialog, const QString& title, int width, int height);

QLabel* PlaceText(QWidget* parent, const QString& text, const PixelRect& rect);

// An entry field with control id; hidden text for passwords; upper-case typing if asked.
QLineEdit* PlaceEntry(QWidget* parent, int id, const PixelRect& rect, bool hidden,
                      bool upperCase = false);

// The dialogs' entry font: "MS Shell Dlg" 16 pixels high, 7 wide, weight 550.
void SetEntryFont(QLineEdit* entry);

// "确定" (the default button) above "取消"; 取消 rejects the dialog. Accepting is the
// caller's to connect.
DialogButtons PlaceOkCancel(QDialog* dialog, const PixelRect& okRect, const PixelRect& cancelRect);

}  // namespace kvl

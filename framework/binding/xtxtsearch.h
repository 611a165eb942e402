#pragma once
// The incremental search box of a table: each key typed moves the table to the
// first row whose field begins with the text typed so far (through the field's tag
// when one is named, else row by row in the table's order) and completes the text
// with the rest of that field, highlighted. Nothing found leaves the table past
// its last row and the text as typed. Typing marks nothing edited. A refresh
// shows the field of the table's current row, so the box follows other moves.

#include "framework/binding/xtxtbase.h"

namespace framework {

class xtxtsearch : public xtxtbase {
    Q_OBJECT
public:
    explicit xtxtsearch(QWidget* parent = nullptr) : xtxtbase(parent) {}

    QString cAlias;              // the table searched
    QString cField;              // its field shown and searched
    QString cTag;                // a tag of the table on that field; empty: row by row
    bool lRefreshParent = true;  // the other controls of the container follow

    bool setsetting(const QString& name, const platform::Value& value) override;
    static const PropertyTable<xtxtsearch>& searchsettings();

    // The search after a change, by the insertion point. `key` is the last key:
    // Backspace that took away a highlighted completion counts one character less,
    // as the character before it goes with it.
    void handlekey(int key = 0);
    // Refreshes every other control of the same container that can refresh itself.
    void refreshparent();
    // The field of the table's current row, the insertion point kept and the rest
    // of the text from there selected.
    void synchronize();
    void refreshme() override { synchronize(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void textedited(const QString& text) override;

private:
    platform::Cursor* table() const;
    void show(const QString& text, int n);

    int lastKey_ = 0;
    bool lastKeyPrintable_ = false;
    bool completionRemoved_ = false;
};

} // namespace framework

#pragma once

#include <QFrame>
#include <QImage>
#include <QStringList>

class QMimeData;

namespace zorv::gui {

class Interaction;

// A picture well that normalises what it is given. In square mode (the default,
// 64 pixels) a picture becomes an S x S picture on white with the original
// centred, scaled down to fit when larger; in wide mode it becomes a W x H
// picture made of the content of the original (turned when upright, white margins
// trimmed) stretched over the whole area.
//
// Pictures arrive by drag and drop (picture data or a picture file), by the open
// dialog (double click, or Space/Return with the focus) and by SetImage. Raises
// Initialize once when first shown, before accepting drops, so the owner can set
// the size; raises InsertAction after a dropped or chosen picture was stored.
class DropImageWell : public QFrame {
    Q_OBJECT

public:
    static constexpr int DefaultPixSize = 64;

    explicit DropImageWell(QWidget *parent = nullptr);

    // Where the beep and the open dialog go; without one the toolkit's beep is used
    // and the well offers no open dialog.
    void setInteraction(Interaction *interaction) { mInteraction = interaction; }

    void SetPixSize(int size);
    void SetWideSize(int width, int height);
    // Processes the picture as a drop does (without InsertAction); a null picture clears.
    void SetImage(const QImage &picture);
    // The stored picture, or a null image when there is none.
    QImage GetImage() const { return mOutImage; }
    void Clear();
    QString GetFileName() const { return mFileName; }

    // File name extensions accepted from drops and offered by the open dialog.
    void setFileTypes(const QStringList &extensions) { mFileTypes = extensions; }
    const QStringList &fileTypes() const { return mFileTypes; }

    bool isWide() const { return mWide; }
    int pixSize() const { return mPixSize; }
    QSize targetSize() const { return mWide ? QSize(mWidth, mHeight) : QSize(mPixSize, mPixSize); }

    // Asks for a picture file through the open dialog and takes it like a drop.
    void browse();
    // Takes a picture file like a drop: remembers its name and stores its picture.
    void dropFile(const QString &path);

    QSize sizeHint() const override;

signals:
    void Initialize();
    void InsertAction();

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool process(const QImage &picture);
    bool acceptsFile(const QString &path) const;
    QString pictureFile(const QMimeData *mime) const;
    void beep();
    void updateDescription();

    int mPixSize = DefaultPixSize;
    bool mWide = false;
    int mWidth = 0;
    int mHeight = 0;
    QImage mOutImage;
    QString mFileName;
    QStringList mFileTypes{"jpeg", "jpg", "gif", "png", "bmp"};
    Interaction *mInteraction = nullptr;
    bool mInitialized = false;
    mutable QImage mDisplay; // the stored picture at the size last shown
};

} // namespace zorv::gui

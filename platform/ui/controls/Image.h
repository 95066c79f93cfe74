#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace plat {

// An image from the bundle's resources. A null image stands for "no image".
class Image {
public:
    Image() = default;
    explicit Image(QImage image) : m_image(std::move(image)) {}

    // The image NAME ("disKey.png"; ".png" is assumed when no type is given) from the bundle's
    // resources (the resources folder, then its images/ folder), read once and kept. A null
    // image, with an error in the log, when there is none.
    static Image imageNamed(const QString& name);
    // The image in the file at path, of the type its suffix names (any when it has none); null
    // when it cannot be read.
    static QImage readFile(const QString& path);

    bool isNull() const { return m_image.isNull(); }
    QSize size() const { return m_image.size(); }
    const QImage& toQImage() const { return m_image; }
    friend bool operator==(const Image& a, const Image& b) { return a.m_image == b.m_image; }

private:
    QImage m_image;
};

} // namespace plat

// wdo-stored-pictures OUTPUT_FILE
//
// Writes the C++ source of the small pictures of the style's standard set (ui/StoredPictures.h):
// each file of ui/StylePictureFiles.h up to kStoredPictureSide pixels, read by Qt as the icons
// read them, with its format, size, color table, color space and pixels as they are.

#include <QColorSpace>
#include <QCommonStyle>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "ui/StylePictureFiles.h"

namespace {

void WriteBytes(std::ostream& out, const unsigned char* bytes, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wdo-stored-pictures OUTPUT_FILE\n");
        return 2;
    }
    // Making a common style puts Qt's style files in place; no application or display is
    // needed to read them.
    { const QCommonStyle style; }

    std::set<std::pair<std::string, int>> files;
    for (const auto& picture : ui::PictureFiles()) {
        for (const int side : picture.sizes) {
            if (side > ui::kStoredPictureSide)
                continue;
            files.insert({picture.stem, side});
            if (picture.onStem != nullptr)
                files.insert({picture.onStem, side});
        }
    }

    std::ostringstream data;
    std::ostringstream table;
    int index = 0;
    for (const auto& [stem, side] : files) {
        QImageReader reader(ui::StylePictureFile(stem.c_str(), side), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "wdo-stored-pictures: Qt has no picture %s at %d pixels: %s\n",
                         stem.c_str(), side, reader.errorString().toLocal8Bit().constData());
            return 1;
        }
        data << "const unsigned char kPixels" << index << "[] = {";
        WriteBytes(data, image.constBits(), image.sizeInBytes());
        data << "};\n";
        std::string colors = "nullptr";
        if (!image.colorTable().isEmpty()) {
            colors = "kColors" + std::to_string(index);
            data << "const unsigned int " << colors << "[] = {";
            const QList<QRgb> table = image.colorTable();
            for (qsizetype i = 0; i < table.size(); ++i)
                data << (i % 8 == 0 ? "\n    " : " ") << table[i] << "u,";
            data << "\n};\n";
        }
        std::string profile = "nullptr";
        const QByteArray icc =
            image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray();
        if (!icc.isEmpty()) {
            profile = "kProfile" + std::to_string(index);
            data << "const unsigned char " << profile << "[] = {";
            WriteBytes(data, reinterpret_cast<const unsigned char*>(icc.constData()), icc.size());
            data << "};\n";
        }
        table << "    {\"" << stem << "\", " << side << ", " << static_cast<int>(image.format())
              << ", " << image.width() << ", " << image.height() << ", " << image.bytesPerLine()
              << ", kPixels" << index << ", " << colors << ", " << image.colorTable().size() << ", "
              << profile << ", " << icc.size() << "},\n";
        ++index;
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Written by wdo-stored-pictures when the programs are built: do not edit.\n"
           "#include \"ui/StoredPictures.h\"\n\n"
           "namespace ui {\n\nnamespace {\n\n"
        << data.str() << "\n}  // namespace\n\n"
        << "const StoredPicture kStoredPictures[] = {\n"
        << table.str() << "};\n\n"
        << "const std::size_t kStoredPictureCount = " << index << ";\n\n}  // namespace ui\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "wdo-stored-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

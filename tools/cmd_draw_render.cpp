// zevirud-tool render: lays a task text out as the test window would and prints what was drawn, so that
// a teacher can preview a text and tests can check the layout.
#include "tool_command.h"
#include "tool_gui.h"

#include "platform/cp1251.h"
#include "platform/font_map.h"
#include "platform/picture_file.h"
#include "text/text_box.h"
#include "text/text_painter.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace zv::tool {

namespace {

using nlohmann::json;

// Lays out one text in a canvas slot and describes the result as a single line of JSON: the cell
// size, the outcome, the gap positions and, on request, every drawing operation. The small helpers
// turn points, glyphs and operations into JSON values for run. The JSON is printed before any
// failure of the picture is reported, and the PNG is saved last, from the slot that was drawn
// into.
json point(const TextPoint& p) {
    return json::array({p.x, p.y});
}

// JSON text must be UTF-8, and dump() throws on anything else, so the single byte is converted
// here. The face decides the table: Symbol bytes go through symbolToUnicode, the others are read
// as CP1251, where 0xC0 is the Cyrillic "А".
std::string glyphUtf8(const GlyphOp& g) {
    if (g.face == TextFace::Symbol)
        return u32ToUtf8(std::u32string(1, symbolToUnicode(g.byte)));
    return cp1251ToUtf8(std::string(1, static_cast<char>(g.byte)));
}

json opJson(const TextOp& op) {
    // get_if gives null when the operation is of another type, so exactly one branch applies. The
    // key and value pairs in braces become a JSON object.
    if (const auto* g = std::get_if<GlyphOp>(&op))
        return {{"kind", "glyph"}, {"char", glyphUtf8(*g)}, {"font", faceName(g->face)}, {"size", g->size},
                {"bold", g->bold}, {"italic", g->italic},   {"underline", g->underline}, {"x", g->x},
                {"y", g->y}};
    if (const auto* l = std::get_if<LineOp>(&op))
        return {{"kind", "line"}, {"points", json::array({point(l->from), point(l->to)})}, {"pen", l->pen}};
    if (const auto* a = std::get_if<ArcOp>(&op))
        return {{"kind", "arc"},
                {"box", json::array({a->left, a->top, a->right, a->bottom})},
                {"start", point(a->start)},
                {"end", point(a->end)},
                {"pen", a->pen}};
    if (const auto* p = std::get_if<PolylineOp>(&op)) {
        json pts = json::array();
        for (const TextPoint& t : p->points)
            pts.push_back(point(t));
        return {{"kind", "polyline"}, {"points", pts}, {"pen", p->pen}};
    }
    // What remains must be a picture: std::get throws for any other type, so a new kind of
    // operation needs its own branch above.
    const auto& pic = std::get<PictureOp>(op);
    return {{"kind", "picture"}, {"file", pic.file}, {"width", pic.width}, {"height", pic.height}};
}

int run(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string width, height, maxSize = "64", folder, file;
    // Both sizes are taken in separate statements, so that a missing width does not keep the
    // height from being removed; the check below expects the task text alone to remain.
    const bool haveW = takeOption(args, "--width", width);
    const bool haveH = takeOption(args, "--height", height);
    takeOption(args, "--max", maxSize);
    takeOption(args, "--folder", folder);
    takeOption(args, "--out", file);
    const bool bold = takeFlag(args, "--bold");
    const bool withOps = takeFlag(args, "--ops");
    TextBoxRequest r;
    if (!haveW || !haveH || args.size() != 1 || !parseInt(width, r.width) || !parseInt(height, r.height) ||
        !parseInt(maxSize, r.maxSize) || r.width < 1 || r.height < 1 || r.width > 10000 || r.height > 10000) {
        err << "usage: zevirud-tool render TEXT --width W --height H [--max 64] [--bold] [--folder DIR] "
               "[--out FILE.png] [--ops]\n";
        return 2;
    }
    ensureGuiApplication();

    const std::string text = utf8ToCp1251(args[0]);
    r.text = text;
    // The char8_t string makes the path read the bytes as UTF-8 on every platform, where a plain
    // string would follow the system's encoding on Windows.
    r.folder = std::filesystem::path(std::u8string(folder.begin(), folder.end()));
    r.bold = bold;
    // The same slot number is used again when the PNG is saved; the two must agree.
    r.slot = 2;
    r.colour = Qt::black;
    CanvasSlots canvases;
    const TextBoxResult res = renderTextBox(canvases, r);

    json j;
    j["g"] = res.cellSize;
    j["outcome"] = res.outcome == TextBoxOutcome::Text      ? "text"
                   : res.outcome == TextBoxOutcome::Picture ? "picture"
                                                            : "unreadable picture";
    json gaps = json::array();
    // Only the first count entries are gaps of this text, so the loop stops there and not at the
    // end of the storage.
    for (int k = 0; k < canvases.gaps.count; ++k)
        gaps.push_back(point(canvases.gaps.at[static_cast<std::size_t>(k)]));
    j["gaps"] = {{"cellSize", canvases.gaps.cellSize}, {"positions", gaps}};
    if (withOps) {
        json ops = json::array();
        for (const TextOp& op : res.ops)
            ops.push_back(opJson(op));
        j["ops"] = ops;
    }
    // Printed even for an unreadable picture, so the caller gets the outcome on out as well as the
    // message on err and exit code 1. In that case no PNG is written.
    out << j.dump() << "\n";
    if (res.outcome == TextBoxOutcome::PictureUnreadable) {
        err << "zevirud-tool render: " << res.pictureError << "\n";
        return 1;
    }
    if (!file.empty()) {
        std::string error;
        if (!savePicture(canvases.slot(2).image, utf8Path(file), "PNG", &error)) {
            err << "zevirud-tool render: cannot write " << file << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}

const CommandRegistration registration{Command{
    "render",
    "render TEXT --width W --height H [--max 64] [--bold] [--folder DIR] [--out FILE.png] [--ops]  lay out a "
    "task text",
    run}};

} // namespace

} // namespace zv::tool

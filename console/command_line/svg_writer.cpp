// SPDX-License-Identifier: MIT
// SVG: one self-contained drawing (no script, no font or file of its own
// beyond the viewer's sans-serif) of the rows held to the end: a legend,
// then the panels side by side, each with its axis name above it, its
// ticks at round numbers, a line a result in its colour and the limits as
// dashed lines across; the x axis's name below.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "console/command_line/picture.hpp"
#include "console/command_line/writer.hpp"
#include "console/numbers/number_format.hpp"
#include "console/text/joined.hpp"

namespace console {
namespace {

// The series' colours, in order, and the limits' (a colour none of the series has).
constexpr std::array<std::string_view, 6> colours{"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b"};
constexpr std::string_view limit_colour = "#000000";

constexpr double width = 800;
constexpr double height = 600;
constexpr double legend_top = 16;
constexpr double legend_row = 20;
constexpr double plot_left_room = 64;  // the y ticks' labels
constexpr double plot_right_room = 16;
// At 540, which leaves 60 below for the tick labels at 556 and the x axis's name at 584.
constexpr double plot_bottom = height - 60;
constexpr double character_width = 7;  // of 12-pixel sans-serif, about

// A coordinate to a tenth of a pixel, by way of single precision.
std::string number(double value) {
  FixedText room{};
  return std::string(write_fixed(static_cast<float>(value), 1, room));
}

// Text with XML's five characters escaped.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// The text is escaped here, so callers pass it raw; escaping it before the call would show the
// entities themselves. The anchor goes in as it is.
std::string text_at(double x, double y, std::string_view anchor, std::string_view text) {
  return joined(
      {"<text x=\"", number(x), "\" y=\"", number(y), "\" text-anchor=\"", anchor, "\">", escaped(text), "</text>\n"});
}

// `style` is put in unescaped as ready attributes, so it must be well-formed markup.
std::string line(double x1, double y1, double x2, double y2, std::string_view style) {
  return joined({"<line x1=\"", number(x1), "\" y1=\"", number(y1), "\" x2=\"", number(x2), "\" y2=\"", number(y2),
                 "\" ", style, "/>\n"});
}

// The legend, wrapped across the width: each series' colour and name, each limit dashed. Its bottom.
double write_legend(std::string& svg, const Picture& picture) {
  double x = 16;
  double y = legend_top;
  const auto entry = [&](std::string_view name, std::string_view swatch) {
    // The name starts 30 in, after the swatch, and 6 more follow it. The width is estimated from
    // bytes, so a name with multibyte UTF-8 gets more room than it needs. Six letters take 36 + 42
    // = 78, and the next entry starts at 16 + 78 + 12 = 106.
    const double room = 36 + character_width * static_cast<double>(name.size());
    // The test of x keeps an entry wider than the whole drawing on the row it starts, where
    // wrapping would only leave an empty row above it.
    if (x > 16 && x + room > width - 16) {
      x = 16;
      y += legend_row;
    }
    svg += joined({"<g transform=\"translate(", number(x), ",", number(y), ")\">", swatch});
    svg += text_at(30, 9, "start", name);
    svg += "</g>\n";
    x += room + 12;
  };
  for (const Panel& panel : picture.panels) {
    for (const Series& series : panel.series) {
      // The colours come round again: index 6 takes the first one. write_panel picks them the same
      // way, so that the legend matches the lines.
      const std::string_view colour = colours[series.colour % colours.size()];
      entry(series.name, joined({"<rect x=\"0\" y=\"2\" width=\"24\" height=\"8\" fill=\"", colour, "\"/>"}));
    }
    for (const LimitLine& limit : panel.limits) {
      entry(limit.label, joined({"<line x1=\"0\" y1=\"6\" x2=\"24\" y2=\"6\" stroke=\"", limit_colour,
                                 "\" stroke-width=\"2\" stroke-dasharray=\"6 3\"/>"}));
    }
  }
  // One row below the top of the last one: a legend of a single row ends at 36.
  return y + legend_row;
}

void write_panel(std::string& svg, const Picture& picture, const Panel& panel, const HeldRows& held, double left,
                 double right, double top) {
  const double plot_left = left + plot_left_room;
  const double plot_right = right - plot_right_room;
  // The 24 hold the axis's name, whose baseline is at top + 12.
  const double plot_top = top + 24;
  const auto x_at = [&](double x) { return scaled(x, picture.x.first, picture.x.last(), plot_left, plot_right); };
  // The ends are given bottom first, as y grows downwards in SVG: the axis's first value lies on
  // plot_bottom and its last on plot_top.
  const auto y_at = [&](double y) { return scaled(y, panel.y.first, panel.y.last(), plot_bottom, plot_top); };
  svg += text_at(plot_left, top + 12, "start", panel.axis);
  for (std::size_t i = 0; i < panel.y.count; ++i) {
    const double y = y_at(panel.y.at(i));
    svg += line(plot_left, y, plot_right, y, "stroke=\"#e0e0e0\"");
    // The 4 lower the baseline so that the label stands level with its grid line.
    svg += text_at(plot_left - 6, y + 4, "end", tick_label(panel.y.at(i), panel.y.decimals));
  }
  for (std::size_t i = 0; i < picture.x.count; ++i) {
    const double x = x_at(picture.x.at(i));
    svg += line(x, plot_top, x, plot_bottom, "stroke=\"#e0e0e0\"");
    svg += text_at(x, plot_bottom + 16, "middle", tick_label(picture.x.at(i), picture.x.decimals));
  }
  svg += joined({"<rect x=\"", number(plot_left), "\" y=\"", number(plot_top), "\" width=\"",
                 number(plot_right - plot_left), "\" height=\"", number(plot_bottom - plot_top),
                 "\" fill=\"none\" stroke=\"#444444\"/>\n"});
  // SVG paints in document order: the limits come after the grid and before the series, so that
  // the results lie on top.
  for (const LimitLine& limit : panel.limits) {
    const double y = y_at(limit.value);
    svg += line(plot_left, y, plot_right, y,
                joined({"stroke=\"", limit_colour, "\" stroke-width=\"1.5\" stroke-dasharray=\"6 3\""}));
  }
  const std::size_t rows = held.xs.size();
  for (const Series& series : panel.series) {
    const std::string_view colour = colours[series.colour % colours.size()];
    std::string points;
    for (std::size_t row = 0; row < rows; ++row) {
      const double x = held.xs[row];
      // The held values lie row after row, held.width to a row: with a width of 5, row 2's column
      // 3 is at 13.
      const double y = held.values[row * held.width + series.column];
      // A value that is not finite has no place on the drawing; its point is left out, and the
      // line runs straight between the points on either side.
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      points += joined({points.empty() ? "" : " ", number(x_at(x)), ",", number(y_at(y))});
      // Few rows: each a dot too, so that a single row shows.
      if (rows <= 30) {
        svg += joined(
            {"<circle cx=\"", number(x_at(x)), "\" cy=\"", number(y_at(y)), "\" r=\"3.5\" fill=\"", colour, "\"/>\n"});
      }
    }
    // Written once the row loop has gathered all the points, while the dots went into the drawing
    // as they came.
    svg += joined({"<polyline fill=\"none\" stroke=\"", colour,
                   "\" stroke-width=\"2.5\" stroke-linejoin=\"round\" points=\"", points, "\"/>\n"});
  }
}

// Nothing is written yet: the axes and the legend need all the rows, so write_svg_end draws from
// what is held here.
void write_svg_row(Output&, const Table& table, std::span<const float> values, WriterState& state, const KeptFields&) {
  hold_row(table, values, state);
}

void write_svg_end(Output& output, const Table& table, WriterState& state) {
  const Picture picture = picture_of(table, state.held, state.plotted, state.limits, state.x, 8, 6);
  std::string svg =
      joined({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"",
              number(width), "\" height=\"", number(height), "\" viewBox=\"0 0 ", number(width), " ", number(height),
              "\" font-family=\"sans-serif\" font-size=\"12\">\n",
              "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"});
  // The legend goes first because its height, which depends on how it wraps, sets where the panels
  // begin.
  const double top = write_legend(svg, picture);
  // At least 1, so that a picture without panels does not divide by zero below.
  const std::size_t panels = std::max<std::size_t>(picture.panels.size(), 1);
  // A margin of 8 is left at each side: two panels are 392 wide each and start at 8 and 400.
  const double panel_width = (width - 16) / static_cast<double>(panels);
  for (std::size_t i = 0; i < picture.panels.size(); ++i) {
    const double left = 8 + panel_width * static_cast<double>(i);
    write_panel(svg, picture, picture.panels[i], state.held, left, left + panel_width, top);
  }
  svg += text_at(width / 2, height - 16, "middle", picture.x_name);
  svg += "</svg>\n";
  write_output(output, svg);
  end_row(output);
}

}  // namespace

// A const at namespace scope is private to its file unless declared extern. The header's place is
// empty since write_svg_end writes the whole document, its opening tags included.
extern const Writer svg_writer{write_no_header, write_svg_row, write_svg_end};

}  // namespace console

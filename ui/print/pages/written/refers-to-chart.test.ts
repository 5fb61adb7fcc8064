import { describe, expect, it } from "vitest";
import { refersToChart } from "./refers-to-chart";

describe("refersToChart", () => {
  it.each([
    ["Follow the chart for the yoke.", true],
    ["Follow the instructions, then see the chart.", true],
    ["Follow these notes which describe the chart.", false],
    ["Work the hood as charted.", true],
    ["Place the buttonholes at the charted buttonhole positions.", true],
    ["Nach dem Diagramm arbeiten.", true],
    ["Gemäß der Grafik stricken.", false],
    ["Suivez le schéma pour la bordure.", true],
    ["Sigue el gráfico.", true],
    ["Repeat rows 3–10 from the saved chart.", true],
    ["Work the collar shaping on the chart.", true],
    ["Work the pattern from the marked chart.", true],
    ["Read the chart for the colour changes.", true],
    ["Read the chart row 12 first.", true],
    ["Read the chart slowly.", false],
    ["The chart is on page 3.", false],
    ["Use yarn from a chartreuse skein.", false],
    ["Work 5 rows; follow the chart; fasten off.", true],
    ["See the notes and chart.", true],
    ["See the notes and the chart.", false],
    ["Use the graph, but skip the border.", true],
    ["Use the notes but not the grid.", false],
    ["Work ‘as charted’ for the band.", true],
    ["Volg het telpatroon.", true],
    ["", false],
  ] as const)("%j → %s", (text, expected) => {
    expect(refersToChart(text)).toBe(expected);
  });

  it("reads every line but the ignored ones", () => {
    const text = "Row 1: 4 A.\nFollow the chart for the yoke.\nRow 2: 4 B.";
    expect(refersToChart(text)).toBe(true);
    expect(refersToChart(text, ["Follow the chart for the yoke."])).toBe(false);
  });
});

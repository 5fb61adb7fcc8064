// The editor mounted on a page of its own for the chromium test: a
// cross-stitch chart, the application's command registry and key
// dispatcher, and the host's view of the status records.
import { ChartDocument, createPattern } from "../../document";
import { mountEditorPage, pagePalette } from "../paint/testing/editor-page";

function sampleDocument(): ChartDocument {
  const pattern = createPattern({ craft: "crossStitch", cols: 80, rows: 60, palette: pagePalette(), title: "Garden" });
  const { cols, rows } = pattern.grid;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const dx = (col - 40) / 22;
      const dy = (30 - row) / 20;
      const heart = (dx * dx + dy * dy - 1) ** 3 - dx * dx * dy * dy * dy < 0;
      const band = row > 50 ? 3 : (col + row) % 16 < 2 ? 4 : 1;
      pattern.cells[row * cols + col] = heart ? 2 : row === 50 ? 5 : band;
    }
  }
  return new ChartDocument(pattern);
}

const statuses = mountEditorPage(sampleDocument());

Object.assign(window, {
  editorTest: {
    status: () => statuses[statuses.length - 1] ?? null,
    statusCount: () => statuses.length,
  },
});

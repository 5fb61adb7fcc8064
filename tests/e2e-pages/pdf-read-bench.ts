// The PDF facility's benchmark in the web view (launch link
// "marrowlace:e2e-pdf-read-bench", run by bench/pdf-read): from the charts
// folder's "pdf-read-bench" folder, the pattern's first page rendered for
// reading `runs` times and compared with pdftoppm's picture of it
// ("page.ppm"), then the thumbnails of "pages-400.pdf", one check per run
// so that the harness can take the program's memory during each.
import { createDesktopServices } from "../../ui/shell/services/desktop/index";
import { createIpcTransport } from "../../ui/shell/services/desktop/ipc-transport";
import { runWhenAsked } from "./support/report";

/** The mean absolute difference of two pictures' RGB over their common part, in grey levels. */
function meanDifference(rgba: Uint8ClampedArray, width: number, height: number, ppm: Uint8Array) {
  // A binary PPM: "P6\n<w> <h>\n255\n" then RGB.
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(new TextDecoder("latin1").decode(ppm.subarray(0, 40)));
  if (!header) throw new Error("page.ppm is not a binary PPM");
  const [tw, th] = [Number(header[1]), Number(header[2])];
  const at = header[0].length;
  const w = Math.min(tw, width);
  const h = Math.min(th, height);
  let diff = 0;
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++)
      for (let c = 0; c < 3; c++) diff += Math.abs(rgba[(y * width + x) * 4 + c] - ppm[at + (y * tw + x) * 3 + c]);
  return { yardstick: [tw, th], meanDifference: diff / (w * h * 3) };
}

void runWhenAsked("pdf-read-bench", async () => {
  const { files } = await createDesktopServices(createIpcTransport());
  const pdf = await import("../../ui/pdf/index");
  const folder = files.join(await files.chartsFolder(), "pdf-read-bench");
  const read = (name: string) => files.read(files.join(folder, name));
  const { runs, thumbnailRuns } = JSON.parse(new TextDecoder().decode(await read("runs.json"))) as {
    runs: number;
    thumbnailRuns: number;
  };
  const thumbnails = async () => {
    const document = await pdf.openPdfDocument(await read("pages-400.pdf"));
    const started = performance.now();
    const entries = await pdf.pdfPageThumbnails(document, () => {});
    const ms = performance.now() - started;
    await pdf.closePdfDocument(document);
    return { ms, pages: entries.length };
  };
  return {
    render: async () => {
      const document = await pdf.openPdfDocument(await read("pattern.pdf"));
      const times = [];
      let picture;
      for (let i = 0; i < runs; i++) {
        const started = performance.now();
        picture = await pdf.renderPdfPageForReading(await document.page(1), "drawn");
        times.push(performance.now() - started);
      }
      await pdf.closePdfDocument(document);
      if (!picture) throw new Error("no runs");
      const { width, height, data } = picture;
      return { times, width, height, ...meanDifference(data, width, height, await read("page.ppm")) };
    },
    ...Object.fromEntries(Array.from({ length: thumbnailRuns }, (_, i) => [`thumbnails${i}`, thumbnails])),
  };
});

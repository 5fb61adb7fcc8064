import { execFileSync } from "node:child_process";
import { describe, expect, it } from "vitest";
import { runBinary, writeTemp } from "../../print/testing/tools";
import type { BuyerCopyLogEntry } from "../buyers/log";
import { checkLeakedCopy, loadCheckPicture, type PictureDecoder } from "./check";
import { pictureSize } from "./picture-size";
import { chartCopy, testMark } from "./testing";

/** ImageMagick in place of the web view's decoder, at the sides the check asks for. */
const magickDecoder: PictureDecoder = (bytes, fit) => {
  try {
    const [width, height] = execFileSync("identify", ["-format", "%w %h", "-"], { input: bytes })
      .toString()
      .split(" ")
      .map(Number);
    const size = fit(width, height);
    const data = execFileSync("convert", ["-", "-resize", `${size.width}x${size.height}!`, "-depth", "8", "rgba:-"], {
      input: bytes,
      maxBuffer: 512 << 20,
    });
    return Promise.resolve({ ...size, data: new Uint8Array(data) });
  } catch {
    return Promise.resolve(null);
  }
};
const entry: BuyerCopyLogEntry = {
  copyId: testMark.copyId,
  patternId: "p-1",
  title: testMark.title,
  name: testMark.name,
  order: testMark.order,
  madeOn: testMark.madeOn,
  file: "Harvest Rings - Ann Reader.pdf",
};
const pagePng = async (cell: number, mark?: null) =>
  new Uint8Array(
    runBinary("pdftoppm", [
      "-r",
      "300",
      "-f",
      "1",
      "-l",
      "1",
      "-png",
      writeTemp("page.pdf", await chartCopy({ cell, mark })),
    ]),
  );
/** The picture converted by ImageMagick, with its options. */
const changed = (png: Uint8Array, args: readonly string[], format = "png") =>
  new Uint8Array(execFileSync("convert", ["png:-", ...args, `${format}:-`], { input: png, maxBuffer: 512 << 20 }));

describe("the leak check", () => {
  it(
    "names the log's buyer from the grid of a 300 dpi picture of a chart page, and finds nothing in an unrelated picture",
    { timeout: 300_000 },
    async () => {
      const checked = await checkLeakedCopy(await pagePng(10), [entry], { decodePicture: magickDecoder });
      expect(checked).toMatchObject({
        source: "picture",
        status: "found",
        copyId: testMark.copyId,
        logged: entry,
        mark: null,
      });
      expect(checked.findings.map((f) => f.carrier)).toEqual(["grid"]);
      const photo = new Uint8Array(
        execFileSync("convert", ["-size", "1200x900", "-seed", "7", "plasma:", "png:-"], { maxBuffer: 64 << 20 }),
      );
      expect(await checkLeakedCopy(photo, [entry], { decodePicture: magickDecoder })).toMatchObject({
        source: "picture",
        status: "notFound",
        logged: null,
      });
    },
  );

  it("reads a PDF copy and finds it in the log, or not once the log has lost it", { timeout: 120_000 }, async () => {
    const pdf = await chartCopy();
    expect(await checkLeakedCopy(pdf, [entry])).toMatchObject({ source: "pdf", status: "found", logged: entry });
    expect(await checkLeakedCopy(pdf, [])).toMatchObject({ source: "pdf", status: "found", logged: null });
  });

  it(
    "reads sides from headers and decodes no picture above 100 megapixels, nor anything it cannot size",
    { timeout: 120_000 },
    async () => {
      const png = new Uint8Array(execFileSync("convert", ["-size", "255x330", "gradient:", "png:-"]));
      for (const format of ["png", "jpeg", "webp", "bmp", "gif"])
        expect(pictureSize(changed(png, [], format)), format).toEqual({ width: 255, height: 330 });
      const huge = png.slice(0, 64);
      new DataView(huge.buffer).setUint32(16, 20_000);
      new DataView(huge.buffer).setUint32(20, 20_000);
      let decoded = 0;
      const counting: PictureDecoder = (bytes, fit) => (decoded++, magickDecoder(bytes, fit));
      expect(await loadCheckPicture(huge, counting)).toBeNull();
      expect(
        await checkLeakedCopy(new TextEncoder().encode("just some text, no picture"), [], { decodePicture: counting }),
      ).toMatchObject({ status: "unreadable", source: "picture" });
      expect(decoded).toBe(0);
    },
  );
});

import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { encodePng, type RgbaPicture } from "../../seller";
import { missingChecker, onPath, runBinary, writeTemp } from "../../seller/png/testing";
import { encodeQrCode, encodeQrCodeWithMask, type QrLevel, type QrMatrix } from "./index";

/** Debian's interpreter, which has python3-qrcode. */
const SYSTEM_PYTHON = "/usr/bin/python3";

/** A link of exactly `length` bytes. */
const link = (length: number) => {
  const head = "https://m.io/";
  const id = "Zq7xK2pLm9";
  return head + Array.from({ length: length - head.length }, (_, i) => id[i % id.length]).join("");
};

/** Texts that fill each version 1–10 at their level to the last byte, and a few shorter or non-ASCII ones. */
const TEXTS: { text: string; level: QrLevel; version: number }[] = [
  { text: "Hello, yarn!", level: "M", version: 1 },
  { text: "https://mrw.io", level: "M", version: 1 },
  ...[26, 42, 62, 84, 106, 122, 152, 180, 213].map((length, i) => ({
    text: link(length),
    level: "M" as const,
    version: i + 2,
  })),
  { text: "Ärmel für Oma, Größe 42 — 🧶 Wolle", level: "M", version: 3 },
  { text: "https://marrowlace.example/f/", level: "L", version: 2 },
  { text: link(154), level: "L", version: 7 },
  { text: link(271), level: "L", version: 10 },
];

/** The symbol as a PNG picture: `scale` pixels a module, black on white, with a four-module quiet zone. */
function qrPicture(matrix: QrMatrix, scale: number): RgbaPicture {
  const side = (matrix.length + 8) * scale;
  const data = new Uint8Array(side * side * 4).fill(255);
  for (let y = 0; y < side; y++) {
    for (let x = 0; x < side; x++) {
      const row = matrix[Math.floor(y / scale) - 4];
      if (row?.[Math.floor(x / scale) - 4]) data.fill(0, (y * side + x) * 4, (y * side + x) * 4 + 3);
    }
  }
  return { width: side, height: side, data };
}

describe.skipIf(missingChecker(onPath("zbarimg"), "zbarimg", "zbar-tools"))("QR codes read back with zbarimg", () => {
  it.each(TEXTS)("reads version $version at level $level back as the text: $text", async ({ text, level, version }) => {
    const matrix = encodeQrCode(text, level);
    expect((matrix.length - 17) / 4).toBe(version);
    const path = writeTemp(`qr-${level}-${version}-${text.length}.png`, await encodePng(qrPicture(matrix, 3)));
    expect(runBinary("zbarimg", ["--quiet", "--raw", path]).toString("utf8")).toBe(`${text}\n`);
  });
});

const referenceScript = fileURLToPath(new URL("./reference_matrices.py", import.meta.url));
const noReference = missingChecker(pythonHasQrcode(), "the qrcode module of /usr/bin/python3", "python3-qrcode");

function pythonHasQrcode(): boolean {
  try {
    execFileSync(SYSTEM_PYTHON, ["-c", "import qrcode"], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

describe.skipIf(noReference)("module matrices against python3-qrcode", () => {
  const cases = [{ text: "", level: "M" as const }, ...TEXTS].flatMap(({ text, level }) =>
    [0, 1, 2, 3, 4, 5, 6, 7].map((mask) => ({ text, level, mask })),
  );

  it(`equals the reference for every forced mask (${cases.length} symbols, versions 1–10, levels L and M)`, () => {
    const reference: string[][] = JSON.parse(
      execFileSync(SYSTEM_PYTHON, [referenceScript], {
        input: JSON.stringify(cases),
        encoding: "utf8",
        maxBuffer: 64 << 20,
      }),
    );
    const differing = cases.filter(({ text, level, mask }, i) => {
      const ours = encodeQrCodeWithMask(text, level, mask).map((row) => row.map((dark) => (dark ? "1" : "0")).join(""));
      return JSON.stringify(ours) !== JSON.stringify(reference[i]);
    });
    expect(differing.map(({ text, level, mask }) => `${level}/${mask}/${text.length}`)).toEqual([]);
  });
});

import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { rgbToLab } from "../../document";
import { matchStash } from "..";

/** Debian's interpreter, which has python3-skimage. */
const SYSTEM_PYTHON = "/usr/bin/python3";
const oracle = fileURLToPath(new URL("./skimage_ciede2000.py", import.meta.url));

function skimageMissing(): string | null {
  try {
    execFileSync(SYSTEM_PYTHON, ["-c", "import skimage.color"], { stdio: "ignore" });
    return null;
  } catch {
    const reason =
      "skimage of /usr/bin/python3 is missing: install Debian's python3-skimage (tools/apt-packages.txt lists it)";
    console.warn(`skipped: ${reason}`);
    return reason;
  }
}

describe.skipIf(skimageMissing())("the stash matcher's differences against scikit-image's deltaE_ciede2000", () => {
  it("agrees within 1e-6 on 2,000 random pairs and on greys, equal colours and opposite hues", () => {
    let seed = 20_250_314;
    const byte = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 24;
    const random = () => ({ r: byte(), g: byte(), b: byte() });
    const pairs = [
      ...Array.from({ length: 2000 }, () => [random(), random()]),
      [
        { r: 128, g: 128, b: 128 },
        { r: 40, g: 40, b: 40 },
      ],
      [
        { r: 128, g: 128, b: 128 },
        { r: 200, g: 30, b: 30 },
      ],
      [
        { r: 90, g: 160, b: 20 },
        { r: 90, g: 160, b: 20 },
      ],
      [
        { r: 0, g: 160, b: 160 },
        { r: 200, g: 60, b: 60 },
      ],
      [
        { r: 250, g: 250, b: 20 },
        { r: 20, g: 20, b: 250 },
      ],
    ];
    const ours = pairs.map(
      ([wanted, owned]) =>
        matchStash([{ key: 1, rgb: wanted, cells: 1 }], [{ id: "own:x", rgb: owned, name: "x" }]).assignments[0].deltaE,
    );
    const labs = pairs.map((pair) => pair.map((rgb) => Object.values(rgbToLab(rgb))));
    const theirs: number[] = JSON.parse(
      execFileSync(SYSTEM_PYTHON, [oracle], { input: JSON.stringify(labs), encoding: "utf8", maxBuffer: 16 << 20 }),
    );
    const worst = Math.max(...ours.map((d, i) => Math.abs(d - theirs[i])));
    expect(theirs).toHaveLength(pairs.length);
    expect(worst).toBeLessThan(1e-6);
  });
});

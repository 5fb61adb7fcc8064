// An embroidery design becomes a chart in the real program: Use photo → the
// system's picture dialog answers a HUS file of our own making (a flower of
// five threads) → the photo screen shows the drawn design with the notice
// that the chart is a close copy (its stitch count and sewn size) and where
// its colours come from, starts the colour step at the design's five colours
// with the slider's marker there → 60 columns → Make my chart opens the
// chart tab, whose saved palette holds the design's thread colours.
// Screenshots in build/screenshots/photo-embroidery-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { accessibleNodes, accessibleSession, logLines, painted, screenshot, until } from "./boot-support.mjs";
import { customColumns, makeAndSave, nodeNamed, press, startOnHome, openPhoto } from "./boot-photo-flow.mjs";

const UI = resolve(import.meta.dirname, "..");

/** Writes the flower design into the folder; answers its path and thread colours. */
function flowerFixture(folder) {
  const file = join(folder, "Flower.hus");
  const made = spawnSync("npx", ["tsx", "e2e/embroidery-fixtures.ts", file], { cwd: UI, encoding: "utf8" });
  if (made.status !== 0) throw new Error(`embroidery fixture failed: ${made.stderr}`);
  return { file, threads: JSON.parse(made.stdout) };
}

const texts = (session) =>
  accessibleNodes(session)
    .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
    .join("\n");

test("an embroidery design chosen in the photo path is shown as a close copy and made into a chart in its thread colours", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-embroidery-")));
  const { file, threads } = flowerFixture(folder);
  const session = await accessibleSession();
  let program;
  let id;
  try {
    ({ program, id } = await startOnHome(session, [1200, 900]));
    id = await openPhoto(session, id, file);
    await until(() => logLines(session).some((l) => l.includes("photo.opened")), 30000);
    await nodeNamed(session, "heading", (n) => n === "This is a close copy, not an exact one", 30000);
    const notice = await until(() =>
      /\(([\d,]+) stitches, (\d+(?:\.\d)?) × (\d+(?:\.\d)?) mm as sewn\)/.exec(texts(session)),
    );
    assert.ok(notice, `the notice tells the stitch count and sewn size:\n${texts(session)}`);
    const [, stitches, width, height] = notice.map((n) => Number(n.replaceAll(",", "")));
    assert.ok(stitches > 200, `the flower has its satin stitches: ${stitches}`);
    // The petals reach 140 units (14 mm) from the centre each way; the thread adds its width.
    assert.ok(
      width > 20 && width < 35 && height > 20 && height < 35,
      `the flower is about 28 mm across: ${width} × ${height}`,
    );
    const said = texts(session);
    assert.match(said, /Husqvarna Viking and Pfaff \(HUS\) designs are sewing instructions/);
    assert.match(
      said,
      /This design is sewn in 5 colors, so the chart starts with the same number\. The colors come from the design file\./,
    );
    await painted(id);
    screenshot(id, "photo-embroidery-notice");

    const rows = await customColumns(session, id, 60);

    await press(session, id, "push button", (n) => n === "Next: Colors");
    await nodeNamed(session, "heading", (n) => n === "Chart preview");
    assert.ok(
      await until(() => /In the design: 5/.test(texts(session))),
      "the colour slider marks the design's five colours",
    );
    const slider = await nodeNamed(session, "slider", () => true);
    assert.equal(Number(slider.value), 5, "the colour count starts at the design's five");
    await nodeNamed(session, "image", (n) => n === `60 × ${rows}`, 30000);
    await painted(id);
    screenshot(id, "photo-embroidery-colors");

    const { chart: made } = await makeAndSave(session, id, {
      title: "Flower",
      cols: 60,
      rows,
      path: join(folder, "Flower.marrowlace"),
      shot: "photo-embroidery-chart",
    });
    assert.equal(made.extensions["marrowlace.import.settings"].maxColors, 5);
    const palette = made.palette.map((e) => e.rgb);
    // Each colour is the mean of the cells it takes, so cells where petals overlap pull a thread colour a few steps.
    for (const rgb of threads) {
      const near = (c) => Math.max(Math.abs(c.r - rgb.r), Math.abs(c.g - rgb.g), Math.abs(c.b - rgb.b)) <= 16;
      assert.ok(palette.some(near), `the palette has ${JSON.stringify(rgb)}: ${JSON.stringify(palette)}`);
    }
  } catch (error) {
    if (id) screenshot(id, "photo-embroidery-failed");
    console.log(
      logLines(session)
        .filter((l) => l.includes("photo") || l.includes("chart"))
        .join("\n"),
    );
    throw error;
  } finally {
    await program?.stop();
    session.close();
  }
});

// The photo screen's size step in the real program: cross stitch on 16-count
// aida → Start from a photo instead → a 400 × 200 PNG → a custom size typed
// in inches (5 in wide is 80 stitches on 16-count fabric, the length linked to
// the picture), then the length typed with the sides unlinked → Make my chart
// gives a chart of that size on 16-count fabric. Screenshots in
// build/screenshots/photo-size-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  logLines,
  painted,
  screenshot,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { answerOpenDialog, makeAndSave, nodeNamed, press, startOnHome, typeInField } from "./boot-photo-flow.mjs";

const texts = (session) =>
  accessibleNodes(session)
    .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
    .join("\n");

test("a photo sized in inches on 16-count aida becomes a chart of that many stitches on that fabric", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-photo-size-")));
  const picture = join(folder, "Stripes.png");
  x("convert", ["-size", "200x200", "xc:rgb(200,40,60)", "-size", "200x200", "xc:rgb(30,60,160)", "+append", picture]);
  const session = await accessibleSession();
  let program;
  let id;
  try {
    ({ program, id } = await startOnHome(session, [1200, 900]));
    await press(session, id, "push button", (n) => n.startsWith("Cross stitch"));
    await press(session, id, "radio button", (n) => n.startsWith("16-count aida"));
    await press(session, id, "push button", (n) => n === "Start from a photo instead");
    await answerOpenDialog(picture);
    id = (await windowTitled(/Start from a photo — Marrowlace$/)).id;
    await until(() => logLines(session).some((l) => l.includes("photo.opened")), 30000);

    await press(session, id, "push button", (n) => n === "Next: Size");
    await press(session, id, "radio button", (n) => n.startsWith("Custom"));
    await press(session, id, "radio button", (n) => n === "in");
    await typeInField(session, id, "Width", "5");
    // 5 in of 16-count fabric is 80 stitches; the picture is twice as wide as long.
    await nodeNamed(session, "image", (n) => n === "80 × 40", 30000);
    assert.ok(
      await until(() => /About 5 × 2\.5 in on 16-count aida, about 0\.1 in per stitch/.test(texts(session))),
      `the finished size on the fabric:\n${texts(session)}`,
    );
    await painted(id);
    screenshot(id, "photo-size-inches");

    // Unlinked, the length is typed too: 3 in is 48 rows, the width stays 80.
    await press(session, id, "toggle button", (n) => n.startsWith("Length follows the picture"));
    await typeInField(session, id, "Length", "3");
    await nodeNamed(session, "image", (n) => n === "80 × 48", 30000);
    await painted(id);
    screenshot(id, "photo-size-free");

    const { chart } = await makeAndSave(session, id, {
      title: "Stripes",
      cols: 80,
      rows: 48,
      path: join(folder, "Stripes.marrowlace"),
      shot: "photo-size-chart",
    });
    assert.equal(chart.craft, "crossStitch");
    assert.equal(chart.fabric.count, 16, "the chart is on the 16-count fabric chosen before the photo");
    assert.deepEqual(
      [chart.extensions["marrowlace.import.settings"].cols, chart.extensions["marrowlace.import.settings"].rows],
      [80, 48],
    );
  } catch (error) {
    if (id) screenshot(id, "photo-size-failed");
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

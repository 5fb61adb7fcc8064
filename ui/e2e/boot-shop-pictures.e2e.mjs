// Shop pictures in the real program: a business name and a logo chosen in
// Settings > Your brand, the watermark turned on in the print dialog's More
// options (whose footer offers "Shop pictures…"), then File > Save shop
// pictures…: the preview shows the cover, the pager steps to the chart peek,
// which a drag moves; Save 9 pictures writes the default nine JPEGs into a
// folder chosen in the system's folder dialog, each under the byte cap and of
// its size; saving again asks "Replace the 9 pictures already in this
// folder?" and, answered, writes them anew. Screenshots in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, realpathSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import {
  accessibleSession,
  answerFileDialog,
  chartWindow,
  chooseBrand,
  clickNode as click,
  keys,
  logLines,
  makeCharts,
  painted,
  run,
  screenshot,
  shownNode as shown,
  until,
} from "./boot-support.mjs";

const CAP = 1_048_576;
const NAMES = ["cover", "chart", "colors"].flatMap((kind) =>
  ["square", "wide", "tall"].map((size) => `owl-${kind}-${size}.jpg`),
);
const SIDES = { square: "2000x2000", wide: "2700x2025", tall: "1600x2000" };
let charts;

before(() => {
  charts = makeCharts("Owl:60x60");
});

test("shop pictures are previewed, dragged and saved into a folder, and saving again asks before replacing", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-shop-")));
  const logo = join(folder, "logo.png");
  run("convert", ["-size", "200x100", "xc:none", "-fill", "#2a5ab0", "-draw", "rectangle 8,8 191,91", logo]);
  const out = join(folder, "pictures");
  execFileSync("mkdir", [out]);
  const session = await accessibleSession();
  const form = accessibleForm(session, "marrowlace");
  let program;
  try {
    program = session.launch([charts.Owl]);
    const id = await chartWindow(program, "Owl", [1280, 860]);

    // Settings > Your brand: the name and the logo.
    await chooseBrand(form, id, "Owl and Co", logo, "boot-shop-logo-dialog");
    await form.press(id, /push button/, /^Done$/);

    // The print dialog: the watermark on in More options; its footer offers Shop pictures….
    x("xdotool", ["windowfocus", "--sync", id]);
    const asked = program.lines.length;
    keys("ctrl+p");
    await program.waitFor(/\[print\] written rows (included|unavailable) \d+ ms/, asked);
    await form.node(/push button/, /^Save PDF…$/, 30000);
    await form.press(id, /push button/, /^More options & styling$/);
    await form.press(id, /switch|toggle button|check box/, /^Watermark on pictures I save$/);
    await form.node(/push button|toggle button/, /^Watermark settings$/, 10000);
    await form.press(id, /push button/, /^Done$/);
    assert.ok(await form.node(/push button/, /^Shop pictures…$/, 10000), "the print dialog offers shop pictures");
    await painted(id);
    screenshot(id, "boot-shop-print-dialog");
    const close = form
      .nodes()
      .filter((n) => /push button/.test(n.role) && n.name === "Close" && n.box?.[2] > 0)
      .sort((a, b) => a.box[1] - b.box[1])[0];
    click(id, close);
    assert.ok(
      await until(() => !form.nodes().some((n) => n.name === "Save PDF…" && n.box?.[2] > 0), 10000),
      "the print dialog closed",
    );

    // File > Save shop pictures…
    const item = () => form.nodes().find((n) => /menu item/.test(n.role) && /^Save shop pictures…/.test(n.name ?? ""));
    for (let tries = 0; tries < 5 && !item()?.box?.[2]; tries++) {
      await form.press(id, /menu item|menu/, /^File$/);
      await until(() => item()?.box?.[2] > 0, 3000);
    }
    assert.ok(item()?.box?.[2] > 0, `Save shop pictures… is in the File menu: ${form.texts()}`);
    assert.ok(!item().states?.includes("disabled"), "Save shop pictures… is enabled with a chart open");
    click(id, item());

    const preview = (name) => until(() => shown(session, (n) => n.role === "image" && n.name === name), 60000);
    const ready = () =>
      until(() => !shown(session, (n) => [n.name, n.text].some((w) => /Preparing pages…/.test(w ?? ""))), 60000);
    assert.ok(
      await preview("Cover, Square"),
      `the cover is previewed: ${logLines(session).filter((line) => /shop|worker/.test(line))}; ${form.texts()}`,
    );
    await ready();
    await painted(id);
    screenshot(id, "boot-shop-cover");
    assert.ok(
      shown(session, (n) =>
        [n.name, n.text].some((w) => /Your logo or business name marks these pictures/.test(w ?? "")),
      ),
      "the brand group says the watermark marks the pictures",
    );

    // The pictures run kind by kind, each at every size: the chart peek at the square size is the fourth.
    for (const next of ["Cover, Wide 4:3", "Cover, Tall 4:5"]) {
      await form.press(id, /push button/, /^Next picture$/);
      assert.ok(await preview(next), `the pager shows ${next}`);
    }
    await form.press(id, /push button/, /^Next picture$/);
    const peek = await preview("Chart peek, Square");
    assert.ok(peek, "the pager shows the chart peek");
    await ready();
    await painted(id);
    const before = screenshot(id, "boot-shop-peek");
    // A drag to the right over the picture shows columns further left.
    const [px, py, pw, ph] = peek.box;
    const cx = Math.round(px + pw / 2);
    const cy = Math.round(py + ph / 2);
    x("xdotool", ["mousemove", "--window", id, String(cx), String(cy), "mousedown", "1"]);
    for (let step = 1; step <= 8; step++)
      x("xdotool", ["mousemove", "--window", id, String(cx + step * 15), String(cy), "sleep", "0.03"]);
    x("xdotool", ["mouseup", "1"]);
    const crop = `${Math.max(8, Math.round(pw * 0.6))}x${Math.max(8, Math.round(ph * 0.6))}+${Math.round(px + pw * 0.2)}+${Math.round(py + ph * 0.2)}`;
    const moved = await until(() => {
      const after = screenshot(id, "boot-shop-peek-dragged");
      const a = run("convert", [before, "-crop", crop, "+repage", "-format", "%#", "info:"]);
      const b = run("convert", [after, "-crop", crop, "+repage", "-format", "%#", "info:"]);
      return a !== b;
    }, 20000);
    assert.ok(moved, "the dragged peek shows another part of the chart");

    // Save 9 pictures… into the folder chosen in the system's folder dialog.
    const save = async (shot) => {
      await form.press(id, /push button/, /^Save 9 pictures…$/);
      await answerFileDialog("Choose a folder for the pictures", `${out}/`, shot, true);
    };
    await save("boot-shop-folder-dialog");
    const all = () => NAMES.every((name) => readdirSync(out).includes(name));
    assert.ok(
      await until(
        () => all() && shown(session, (n) => [n.name, n.text].some((w) => /^Saved 9 pictures/.test(w ?? ""))),
        180000,
      ),
      `the nine pictures are saved: ${readdirSync(out)}`,
    );
    await painted(id);
    screenshot(id, "boot-shop-saved");
    for (const name of NAMES) {
      const path = join(out, name);
      assert.ok(statSync(path).size <= CAP, `${name} is ${statSync(path).size} bytes, at most the cap`);
      const [format, sides] = run("identify", ["-format", "%m %wx%h", path]).split(" ");
      assert.equal(format, "JPEG", `${name} is a JPEG`);
      assert.equal(sides, SIDES[name.split("-").at(-1).replace(".jpg", "")], `${name} has its size`);
    }

    // Saving again asks before replacing the nine, then writes them anew.
    const written = Object.fromEntries(NAMES.map((name) => [name, statSync(join(out, name)).mtimeMs]));
    await save("boot-shop-folder-dialog-again");
    const question = await until(
      () =>
        shown(session, (n) =>
          [n.name, n.text].some((w) => /^Replace the 9 pictures already in this folder\?$/.test(w ?? "")),
        ),
      30000,
    );
    assert.ok(question, "the dialog asks before replacing the nine pictures");
    await painted(id);
    screenshot(id, "boot-shop-replace");
    await form.press(id, /push button/, /^Replace$/);
    assert.ok(
      await until(() => NAMES.every((name) => statSync(join(out, name)).mtimeMs > written[name]), 180000),
      "every picture is written again",
    );
    assert.deepEqual(readdirSync(out).sort(), [...NAMES].sort(), "nothing else is written");
    // Where the JPEG files were encoded and how long saving took, for the record.
    const saved = await until(() => logLines(session).filter((line) => / shop\.saved /.test(line)).length >= 2, 20000);
    assert.ok(saved, "both saves are logged");
    for (const line of logLines(session).filter((l) => / shop\.saved /.test(l))) console.log(line);
  } finally {
    await program?.stop();
    session.close();
  }
});

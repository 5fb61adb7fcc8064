// Gradients in the real program: the gradient tool lays a preset chosen in
// the Gradient Editor and the end of its line and a stop on it are dragged on
// the canvas, and a double click with the Draw tool opens it again; the chart
// is saved with Ctrl+S, the saved file holds the gradient layer, and the
// chart opened again shows the same picture. A gradient saved as a preset is
// under "My gradients" once the program is started again. Screenshots are
// saved in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  askToClose,
  configFolder,
  makeCharts,
  screenshot,
  until,
  clickNode as click,
} from "./boot-support.mjs";
import {
  COLS,
  ROWS,
  at,
  clickInEditor,
  drag,
  editAndSave,
  inEditor,
  inProgram,
  isButton,
  keys,
  openGradientEditor,
  reopenedDifference,
  shown,
  stopsShown,
} from "./boot-stitches-flow.mjs";

let charts;

before(() => {
  charts = makeCharts(`Gradient:${COLS}x${ROWS}:crossStitch`, `Presets:${COLS}x${ROWS}:crossStitch`);
});

test("a gradient laid with a preset from the Gradient Editor is saved as a gradient layer and opens again as laid", async () => {
  const drawn = await editAndSave(
    charts.Gradient,
    /^Gradient — Marrowlace$/,
    "boot-gradient",
    async ({ session, id, box }) => {
      await openGradientEditor(session, id);
      await clickInEditor(session, id, "Sky Fade");
      await stopsShown(session, 3);
      screenshot(id, "boot-gradient-editor");
      // Its middle stop pulled off the bar (pointer capture keeps the drag on the circle) leaves two.
      const [left, top, width, height] = (await inEditor(session, id, "Color stop 2")).box;
      const [sx, sy] = [Math.round(left + width / 2), Math.round(top + height / 2)];
      x("xdotool", [
        "mousemove",
        "--window",
        id,
        String(sx),
        String(sy),
        "mousedown",
        "1",
        "mousemove",
        "--window",
        id,
        String(sx + 10),
        String(sy + 40),
        "sleep",
        "0.05",
        "mousemove",
        "--window",
        id,
        String(sx + 10),
        String(sy + 90),
        "sleep",
        "0.2",
        "mouseup",
        "1",
      ]);
      assert.ok(await stopsShown(session, 2), "the stop dragged off the bar is removed");
      screenshot(id, "boot-gradient-editor-stop-removed");
      // "Done" stays in view at the editor's foot while "Close" scrolled away with the presets.
      click(id, await shown(session, "Done", (n) => isButton(n) && n.name === "Done"));
      drag(id, box, [
        [1.5, 1.5],
        [8.5, 6.5],
        [20.5, 13.5],
      ]);
      await shown(
        session,
        "the layer being edited",
        (n) => n.name === "Editing Gradient 1" || n.text === "Editing Gradient 1",
      );
      // The end of its line dragged from (20, 13) past (15, 13) to (10, 13) changes the layer once:
      // one Ctrl+Z takes the whole drag back, and the drag made again stays.
      const endAt = (where) =>
        shown(session, `the line's end at ${where}`, (n) => isButton(n) && n.name === `End of the gradient, ${where}`);
      const dragEnd = async () => {
        const [left, top, width, height] = (await endAt("row 14, column 21")).box;
        const [hx, hy] = [String(Math.round(left + width / 2)), String(Math.round(top + height / 2))];
        x("xdotool", [
          "mousemove",
          "--window",
          id,
          hx,
          hy,
          "sleep",
          "0.2",
          "mousedown",
          "1",
          "mousemove",
          "--window",
          id,
          ...at(box, 15.5, 13.5),
          "sleep",
          "0.1",
        ]);
        x("xdotool", ["mousemove", "--window", id, ...at(box, 10.5, 13.5), "sleep", "0.3"]);
        screenshot(id, "boot-gradient-line-dragging");
        x("xdotool", ["mouseup", "1"]);
        await endAt("row 14, column 11");
      };
      screenshot(id, "boot-gradient-line");
      await dragEnd();
      screenshot(id, "boot-gradient-line-dragged");
      keys("ctrl+z");
      await endAt("row 14, column 21");
      await dragEnd();
      // The first stop, beside the line's start, dragged three tenths along the line (to 4.2, 5.1 of the
      // line from 1.5, 1.5 to 10.5, 13.5) moves there: the layer is redrawn and the stop stands by that point.
      const stop1 = (n) => isButton(n) && n.name === "Color stop 1 of the gradient";
      const [sl, st, sw, sh] = (await shown(session, "the line's first stop", stop1)).box;
      const target = at(box, 4.2, 5.1).map(Number);
      x("xdotool", [
        "mousemove",
        "--window",
        id,
        String(Math.round(sl + sw / 2)),
        String(Math.round(st + sh / 2)),
        "sleep",
        "0.2",
        "mousedown",
        "1",
        "mousemove",
        "--window",
        id,
        String(target[0] - 20),
        String(target[1] - 20),
        "sleep",
        "0.1",
      ]);
      x("xdotool", ["mousemove", "--window", id, String(target[0]), String(target[1]), "sleep", "0.3", "mouseup", "1"]);
      const near = (n) =>
        stop1(n) && Math.hypot(n.box[0] + n.box[2] / 2 - target[0], n.box[1] + n.box[3] / 2 - target[1]) < 24;
      await shown(session, "the first stop three tenths along the line", near);
      screenshot(id, "boot-gradient-stop-dragged");
      // "New gradient" leaves the layer, so the chart is pictured without its line.
      click(id, await shown(session, "New gradient", (n) => isButton(n) && n.name === "New gradient"));
      const lineGone = () =>
        until(() => !accessibleNodes(session).some((n) => /^End of the gradient/.test(n.name ?? "")), 15000);
      await lineGone();
      // A double click on the gradient with the Draw tool opens it again with its line, and draws nothing.
      click(id, await shown(session, "the Draw tool", (n) => isButton(n) && /^Draw\b/.test(n.name ?? "")));
      x("xdotool", [
        "mousemove",
        "--window",
        id,
        ...at(box, 6.5, 8.5),
        "sleep",
        "0.3",
        "click",
        "--repeat",
        "2",
        "--delay",
        "120",
        "1",
      ]);
      await shown(
        session,
        "the line of the double-clicked gradient",
        (n) => isButton(n) && /^End of the gradient/.test(n.name ?? ""),
      );
      screenshot(id, "boot-gradient-double-clicked");
      click(id, await shown(session, "New gradient", (n) => isButton(n) && n.name === "New gradient"));
      await lineGone();
    },
  );
  const file = drawn.saved;
  assert.deepEqual(file.gradients, ["Gradient 1"]);
  assert.deepEqual(file.gradientLines, [{ start: { col: 1, row: 1 }, end: { col: 10, row: 13 } }]);
  const [first, last] = file.gradientStops[0];
  assert.ok(
    Math.abs(first - 0.3) < 0.05 && last === 1,
    `the dragged stop is stored three tenths along: ${file.gradientStops}`,
  );
  assert.ok(file.palette > 4, `the gradient's colours joined the palette: ${file.palette}`);
  assert.equal(await reopenedDifference(charts.Gradient, /^Gradient — Marrowlace$/, "boot-gradient", drawn), 0);
});

test("a gradient saved as a preset is under My gradients when the program is started again", async () => {
  const session = await accessibleSession();
  const settingsFile = join(configFolder(session), "settings.json");
  const savedNames = () => {
    try {
      return JSON.parse(readFileSync(settingsFile, "utf8")).userGradients?.map((g) => g.name) ?? [];
    } catch {
      return [];
    }
  };
  try {
    await inProgram(
      session,
      charts.Presets,
      /^Presets — Marrowlace$/,
      "boot-gradient-save",
      async ({ program, id }) => {
        await openGradientEditor(session, id);
        await clickInEditor(session, id, "Sky Fade");
        assert.ok(await stopsShown(session, 3), "Sky Fade's three stops are shown");
        click(id, await shown(session, "Save as preset…", (n) => isButton(n) && n.name === "Save as preset…"));
        await shown(session, "the name field", (n) => /entry|text/.test(n.role) && n.name === "Name" && n.focused);
        x("xdotool", ["type", "--delay", "60", "Evening sky"]);
        screenshot(id, "boot-gradient-save-name");
        keys("Return");
        // Closed as a user closes it: the program writes its settings and ends.
        askToClose(id);
        assert.deepEqual(await program.exited, { code: 0, signal: null });
        assert.deepEqual(savedNames(), ["Evening sky"]);
      },
    );
    await inProgram(session, charts.Presets, /^Presets — Marrowlace$/, "boot-gradient-saved", async ({ id }) => {
      await openGradientEditor(session, id);
      // The starting draft has two stops; the saved Sky Fade has three.
      assert.ok(await stopsShown(session, 2), "the starting draft shows two stops");
      await shown(session, "My gradients", (n) => n.name === "My gradients" || n.text === "My gradients");
      await clickInEditor(session, id, "Evening sky");
      screenshot(id, "boot-gradient-my-gradients");
      assert.ok(await stopsShown(session, 3), "choosing the saved gradient gives its three stops");
    });
  } finally {
    session.close();
  }
});

// The pattern maker's measurements step in the real program (build/marrowlace),
// at 1340 × 920 with its three columns: "Next: your measurements" opens "Your
// measurements" for the men's varsity jacket with the step header; size L,
// centimetres and a chest typed in cm bring a warning whose "Use …" writes
// the suggestion; the next warning is kept and comes back when its value is
// typed again; the longer body-length button moves the finished length; the
// finished panel waits for both swatch counts; "Next: choose colors" waits with its
// reason. At 960 × 700 the panels are tabs, each shot. The women's varsity
// shows its bust panel with the cup note; a lounge-pants measurement is
// checked once typing pauses and the finished panel follows. Controls are
// found in the accessibility tree; screenshots in build/screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  askToClose,
  clickNode as click,
  keys,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { NARROW, nodeFinder, openPatternMaker, sizeWindow, WIDE } from "./support/pattern-maker.mjs";

test("the measurements step: size, units, warnings, adjusters, swatch, both layouts, cups and the lounge pants", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([]);
    await program.waitFor(/\[shell\] start screen drawn/);
    const { id } = await windowTitled(/Marrowlace/);
    const size = (dimensions) => sizeWindow(id, dimensions);
    const node = nodeFinder(session);
    const gone = (name) =>
      until(() => !accessibleNodes(session).some((n) => name.test(n.name ?? "") && n.box?.[2] > 0), 15000);
    /** Types `text` over a field's contents. */
    const fill = async (what, name, text) => {
      click(id, await node(what, /entry/, name));
      keys("ctrl+a", "BackSpace");
      x("xdotool", ["type", "--delay", "60", text]);
      assert.ok(
        await until(() =>
          accessibleNodes(session).some((n) => /entry/.test(n.role) && name.test(n.name ?? "") && n.text === text),
        ),
        `${what} reads ${text}`,
      );
    };
    /** The finished panel's value text of a row, by its label. */
    const finished = (label) =>
      until(() => {
        const nodes = accessibleNodes(session);
        const at = nodes.findIndex((n) => (n.text ?? n.name) === label && n.box?.[2] > 0);
        return (
          at > 0 &&
          nodes
            .slice(0, at)
            .reverse()
            .find((n) => /^\d+(\.\d+)? (cm|in)$/.test(n.text ?? n.name ?? ""))
        );
      }).then((n) => n && (n.text ?? n.name));
    const changes = async (label, from) => {
      const to = await until(async () => {
        const now = await finished(label);
        return now && now !== from ? now : undefined;
      });
      assert.ok(to, `the finished ${label} moves from ${from}`);
      return to;
    };

    size(WIDE);
    await openPatternMaker(node);
    const next = await node("Next", /button/, "Next: your measurements");
    assert.ok(!next.disabled, "Next: your measurements can be pressed");
    click(id, next);

    await node("the step's title", /heading/, /^Your measurements/);
    await node("the header's way back", /button/, "Back to Garment");
    await node("the context line", /.*/, /^Varsity jacket$/);
    const colours = await node("Next: choose colors", /button/, "Next: choose colors");
    assert.equal(colours.disabled, true, "Next: choose colors waits");
    assert.equal(colours.description, "The colors and review steps are not in this build yet.");

    click(id, await node("size L", /button/, "L"));
    await node("the size note", /.*/, /^L starts from a 43 in chest\./);
    click(id, await node("centimetres", /radio/, "cm"));
    await node("the size note in cm", /.*/, /^L starts from a 109\.2 cm chest\./);
    await fill("the chest", /^Chest/, "91");
    const use = await node("the warning's Use", /button/, /^Use [\d.]+ cm$/);
    const suggested = /^Use ([\d.]+) cm$/.exec(use.name)[1];
    click(id, use);
    assert.ok(
      await until(() =>
        accessibleNodes(session).some((n) => /entry/.test(n.role) && /^Upper arm/.test(n.name) && n.text === suggested),
      ),
      `Use writes ${suggested} into the upper arm`,
    );
    const keep = await node("the hips warning's Keep", /button/, /^Keep 114\.3 cm$/);
    await node("the hips warning", /.*/, /^Hips of 45 in is bigger than usual/);
    await settled(id);
    screenshot(id, "boot-pattern-maker-measure-warning");
    click(id, keep);
    assert.ok(await gone(/^Keep 114\.3 cm$/), "the kept warning goes");
    const chest = await finished("around the chest");
    assert.ok(chest, "the finished panel shows the chest");
    await fill("the hips", /^Hips/, "115");
    await node("the kept warning back", /button/, /^Keep 115 cm$/);

    const long = await finished("long, from the shoulder by the neck");
    click(id, await node("longer body", /button/, "Make the body length longer"));
    click(id, await node("longer body", /button/, "Make the body length longer"));
    await node("the adjustment", /.*/, /^\+2\.5 cm$/);
    await changes("long, from the shoulder by the neck", long);

    click(id, await node("the swatch gauge", /button/, /^From my swatch/));
    await node("the swatch hint", /.*/, /^Enter the counts from your washed swatch\.$/);
    await fill("the swatch stitches", /^Stitches in 10\.16 cm/, "16");
    await node("the gauge error", /.*/, /^Enter the stitches and the rows in 10\.16 cm\./);
    await node(
      "the finished panel waiting for the counts",
      /.*/,
      /^Enter valid counts in Your stitches to see the finished size\.$/,
    );
    await fill("the swatch rows", /^Rows in 10\.16 cm/, "18");
    assert.ok(await gone(/^Enter the stitches and the rows/), "the gauge error goes with both counts");
    assert.equal(
      await finished("around the chest"),
      chest,
      "the finished panel is back, the chest unchanged by the gauge",
    );
    await node("the footer's gauge", /.*/, /^L, classic, 1\.6 stitches per cm$/);
    await settled(id);
    screenshot(id, "boot-pattern-maker-measure-wide");

    size(NARROW);
    for (const [name, shot] of [
      ["Fit", "fit"],
      ["Your stitches", "stitches"],
      ["Where to measure", "where"],
    ]) {
      click(id, await node(`the ${name} tab`, /tab/, name));
      await until(() => accessibleNodes(session).some((n) => /tab/.test(n.role) && n.name === name && n.selected));
      await settled(id);
      screenshot(id, `boot-pattern-maker-measure-narrow-${shot}`);
    }

    size(WIDE);
    click(id, await node("women's sizes", /button/, /^Women's\s*XS to 4X/));
    await node("the reset toast", /.*/, /^Measurements reset for Women's sizes\./);
    await node("the bust panel", /heading/, "Bust shaping");
    click(id, await node("cup C", /button/, /^Cup C/));
    await node("the bust note", /.*/, /^Cups C and D add bust short rows/);
    await node("the bust panel's field", /entry/, /^Apex spacing/);
    await settled(id);
    screenshot(id, "boot-pattern-maker-measure-womens");
    size(NARROW);
    click(id, await node("the bust tab", /tab/, "Bust shaping"));
    await node("the bust note in its tab", /.*/, /^Cups C and D add bust short rows/);
    await settled(id);
    screenshot(id, "boot-pattern-maker-measure-narrow-bust");

    size(WIDE);
    click(id, await node("the header's way back", /button/, "Back to Garment"));
    // The chosen row takes the keys; Arrow Down goes down the list to the lounge pants.
    click(id, await node("the chosen row", /button/, "Varsity jacket"));
    assert.ok(
      await until(() => {
        if (accessibleNodes(session).some((n) => n.focused && n.name === "Lounge pants")) return true;
        keys("Down");
      }, 30000),
      "Arrow Down reaches the lounge pants",
    );
    click(id, await node("Next", /button/, "Next: your measurements"));
    await node("the context line", /.*/, /^Lounge pants$/);
    const hip = await finished("around the hips");
    await fill("the hip", /^Hip/, "112");
    await changes("around the hips", hip);

    click(id, await node("the header's way back", /button/, "Back to Garment"));
    click(id, await node("Cancel", /button/, "Cancel"));
    await node("the start page", /heading/, "What are you making?");
    askToClose(id);
    await program.exited;
  } finally {
    await program?.stop();
    session.close();
  }
});

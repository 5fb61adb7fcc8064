// The pattern maker's garment step in the real program (build/marrowlace):
// started on the start screen at 1340 × 920, the command palette's "Pattern
// maker: make it to my measurements" opens "What would you like to make?" in
// the start tab with the beta notice open, the varsity jacket chosen and its
// detail panel; the keyboard moves through the cards (Arrow Down, End, which
// Arrow Down does not pass, Arrow Up, Home), each reached card shown in the detail
// panel; "Next: your measurements" can be pressed;
// Cancel goes back to the start page, whose Pattern maker tile opens the
// step again as it was left. In a narrow, low window the beta notice is
// folded; in both sizes the detail panel and the footer are whole. Controls are found in the
// accessibility tree; screenshots in build/screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  askToClose,
  clickNode as click,
  keys,
  settled,
  screenshot,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { NARROW, nodeFinder, openPatternMaker, sizeWindow, WIDE } from "./support/pattern-maker.mjs";

test("the garment step: from the palette, through the cards by keyboard, and back to the start page", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([]);
    await program.waitFor(/\[shell\] start screen drawn/);
    const { id } = await windowTitled(/Marrowlace/);
    /** The step's last controls are inside the window: the detail panel's Selected above the footer, the footer's buttons on screen. */
    const wholeStep = async (layout) => {
      const [, width, height] = /Geometry: (\d+)x(\d+)/.exec(x("xdotool", ["getwindowgeometry", id])).map(Number);
      const selected = await node("Selected", /button/, "Selected");
      const cancel = await node("Cancel", /button/, "Cancel");
      const next = await node("Next", /button/, "Next: your measurements");
      for (const [name, box] of [
        ["Selected", selected.box],
        ["Cancel", cancel.box],
        ["Next", next.box],
      ])
        assert.ok(
          box[0] >= 0 && box[0] + box[2] <= width && box[1] + box[3] <= height,
          `${layout}: ${name} is whole: ${box}`,
        );
      assert.ok(selected.box[1] + selected.box[3] <= cancel.box[1], `${layout}: Selected is above the footer`);
    };
    const size = (dimensions) => sizeWindow(id, dimensions);
    size(WIDE);
    const node = nodeFinder(session);
    const detailShows = (name) => node(`the detail panel of ${name}`, /heading/, name);

    await openPatternMaker(node);
    await node("the open beta notice", /heading/, "Pattern maker is in beta");
    await node("the notice's Got it", /button/, "Got it");
    await node("the notice's Contact support", /button/, "Contact support");
    await detailShows("Varsity jacket");
    await node("the picture's caption", /.*/, /^Digital preview$/);
    await node("the sizes", /.*/, /^Men's XS to 5X · Women's XS to 4X · Children's NB to 14$/);
    const next = await node("Next", /button/, "Next: your measurements");
    assert.ok(!next.disabled, "Next: your measurements can be pressed");
    await node("the footer's note", /.*/, /^Everything you choose can be changed later in the wizard\.$/);
    await settled(id);
    screenshot(id, "boot-pattern-maker-wide");
    await wholeStep("wide");

    // The chosen row is the list's one tab stop; the keys pick and focus the card they reach.
    click(id, await node("the varsity row", /button/, "Varsity jacket"));
    const focusedOn = (name) =>
      until(() => accessibleNodes(session).find((n) => n.focused && /button/.test(n.role) && n.name === name), 15000);
    for (const [key, name] of [
      ["Down", "Pullover sweater"],
      ["Down", "Cardigan"],
      ["End", "Fit-and-flare dress"],
      ["Down", "Fit-and-flare dress"],
      ["Up", "Scarf"],
    ]) {
      keys(key);
      assert.ok(await focusedOn(name), `${key} reaches ${name}`);
      await detailShows(name);
    }
    await settled(id);
    screenshot(id, "boot-pattern-maker-keyboard");
    keys("Home");
    assert.ok(await focusedOn("Varsity jacket"), "Home reaches the first card");
    await detailShows("Varsity jacket");

    click(id, await node("Cancel", /button/, "Cancel"));
    await node("the start page", /heading/, "What are you making?");
    click(id, await node("the start page's Pattern maker tile", /button/, /^Pattern maker\s*Beta/));
    await node("the garment step again", /heading/, /^What would you like to make\?/);
    await detailShows("Varsity jacket");

    size(NARROW);
    await node("the folded beta notice", /button/, /^Beta\s*Pattern maker is in beta/);
    await until(() => !accessibleNodes(session).some((n) => n.name === "Got it" && n.box?.[2] > 0), 15000);
    await settled(id);
    screenshot(id, "boot-pattern-maker-narrow");
    await detailShows("Varsity jacket");
    await wholeStep("narrow");
    const cancel = await node("Cancel", /button/, "Cancel");
    click(id, cancel);
    await node("the start page", /heading/, "What are you making?");
    askToClose(id);
    await program.exited;
  } finally {
    await program?.stop();
    session.close();
  }
});

// The yarn library's paths of My yarn and of the colour panel, in the
// tests-only program with the library's test table (build/marrowlace_e2e_yarn;
// the product's table is empty): a search by "#0123" finds shade 123 and
// "I have this" adds it; a line's picker shows a discontinued shade only
// while the stash holds it, so unticking it removes the shade and its pill,
// and ticking another adds it. From a chart's colour panel, a colour matched
// to a library shade is added with "I have this", then reads "In your yarn:
// 1 skein", whose "Change" opens My yarn. Controls are found in the
// accessibility tree; screenshots in build/screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { WITH_YARN_TABLE } from "./support/program.mjs";
import {
  accessibleSession,
  chartWindow,
  clickNode as click,
  configFolder,
  makeCharts,
  place,
  screenshot,
  until,
} from "./boot-support.mjs";
import { myYarnFlow, readStash } from "./boot-my-yarn-flow.mjs";

const APP = "marrowlace_e2e_yarn";

/** The stash's entries as "line:code × count", in the file's order. */
const stashed = (session) =>
  (JSON.parse(readStash(session) ?? '{"entries": []}').entries ?? []).map(
    (e) => `${e.lineId ?? e.name}:${e.code ?? ""} × ${e.count}`,
  );

test("My yarn searches the library, adds a shade and ticks shades of a line", async () => {
  const session = await accessibleSession();
  const { node, button, gone, start, openMyYarn, typeInto } = myYarnFlow(session, APP);
  let program;
  try {
    // A discontinued shade in the stash already.
    place(
      configFolder(session),
      "stash.json",
      JSON.stringify({ version: 1, entries: [{ kind: "library", lineId: "bernat-blanket", code: "10006", count: 1 }] }),
    );
    let id;
    ({ program, id } = await start(WITH_YARN_TABLE));
    await openMyYarn(id);
    await node("the line's heading", /heading/, /^Bernat Blanket/);
    await node("the discontinued row", /list item/, /^Test Retired.*no longer made/);

    // "#0123" is shade 123 of Eternal Bliss.
    const search = "Add yarn you have: a shade name, a number, or a yarn line";
    await typeInto(id, /entry/, search, "#0123");
    await node("the found shade", /list item/, "Test Cloud in Yarn Bee Eternal Bliss · 123");
    screenshot(id, "boot-my-yarn-library-search");
    click(id, await button("I have this"));
    await node("the shade now held", /.*/, "In your yarn");
    await until(() => stashed(session).includes("yarn-bee-eternal-bliss:123 × 1"));
    click(id, await button("Clear search"));
    await button("More for Test Cloud");

    // The Blanket line's picker: the held discontinued shade has a ticked pill, the other one none.
    await typeInto(id, /entry/, search, "Blanket");
    click(id, await button("Pick shades from Bernat Blanket…"));
    await node("the line picker", /heading/, "Shades of Bernat Blanket you have");
    const pill = (name) => node(`the pill ${name}`, /check box/, name);
    assert.ok((await pill("Test Retired")).checked, "the held discontinued shade is ticked");
    assert.ok(!(await pill("Test Teal")).checked, "a shade not held is not ticked");
    await gone(/check box/, "Test Retired Print");
    screenshot(id, "boot-my-yarn-library-picker");
    click(id, await pill("Test Retired"));
    await gone(/check box/, "Test Retired");
    click(id, await pill("Test Teal"));
    await until(async () => (await pill("Test Teal")).checked);
    await until(() => {
      const now = stashed(session);
      return !now.includes("bernat-blanket:10006 × 1") && now.includes("bernat-blanket:10012 × 1");
    });
    screenshot(id, "boot-my-yarn-library-picker-ticked");

    click(id, await button("Back to my yarn"));
    click(id, await button("Clear search"));
    await button("More for Test Teal");
    await gone(/button|combo box/, "More for Test Retired");
    await node("the summary", /.*/, /^2 shades · about 2 skeins$/);
    screenshot(id, "boot-my-yarn-library-list");
    click(id, await button("Done"));
    await gone(/dialog/, "My yarn");
    assert.deepEqual(stashed(session).sort(), ["bernat-blanket:10012 × 1", "yarn-bee-eternal-bliss:123 × 1"]);
  } finally {
    await program?.stop();
    session.close();
  }
});

test("a colour matched to a library shade is added from its colour panel, and Change opens My yarn", async () => {
  const charts = makeCharts("Library:30x20");
  const session = await accessibleSession();
  const { node, button, typeInto } = myYarnFlow(session, APP);
  let program;
  try {
    program = session.launch([charts.Library], { program: WITH_YARN_TABLE });
    const id = await chartWindow(program, "Library", [1280, 860]);
    const swatch = await node("Band 1's swatch", /button/, /^Band 1, color/);
    click(id, swatch, "3");
    click(id, await node("Edit color…", /menu ?item/, "Edit color…"));
    click(id, await node("the Yarn tab", /page tab/, "Yarn"));
    click(id, await button("Match to a yarn…"));
    await typeInto(id, /entry/, /^Shade name or number/, "Test Cloud");
    click(id, await node("Test Cloud in the shade picker", /list item/, /^Test Cloud/));
    click(id, await node("the Yarn tab", /page tab/, "Yarn"));
    const have = await node("I have this", /button/, "I have this");
    screenshot(id, "boot-my-yarn-library-panel");
    click(id, have);
    await node("the stash line", /.*/, /^In your yarn: 1 skein/);
    await until(() => stashed(session).includes("yarn-bee-eternal-bliss:123 × 1"));
    screenshot(id, "boot-my-yarn-library-panel-held");
    click(id, await node("Change", /button/, "Change"));
    await node("the My yarn dialog", /dialog/, "My yarn");
    await button("More for Test Cloud");
    screenshot(id, "boot-my-yarn-library-panel-change");
  } finally {
    await program?.stop();
    session.close();
  }
});

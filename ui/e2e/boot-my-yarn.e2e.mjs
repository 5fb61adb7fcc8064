// My yarn in the real program (build/marrowlace): opened from the command
// palette on the start screen, own yarn, thread and beads by grams are
// added, counts stepped, dye lots recorded, an entry removed and put back
// with Undo; after Done and a restart the entries are back and stash.json
// holds them. Then the banners of a stash.json with a bad entry (backed up
// beside it), of one that is not JSON, and of one a newer version wrote
// (left byte for byte as it was). Controls are found in the accessibility
// tree; screenshots in build/screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  accessibleSession,
  askToClose,
  clickNode as click,
  configFolder,
  place,
  screenshot,
  until,
} from "./boot-support.mjs";
import { myYarnFlow, readStash } from "./boot-my-yarn-flow.mjs";

/** The own-item form: the kind, the name, the kind's fields, then "Add to my yarn". */
async function addOwn({ node, button, typeInto }, id, kind, name, fill = async () => {}, shot = null) {
  click(id, await button("A yarn that isn't in the list"));
  await node("the own-item form", /heading/, "A yarn that isn't in the list");
  click(id, await node(`the kind ${kind}`, /radio/, kind));
  await typeInto(id, /entry/, "Name", name);
  await fill();
  if (shot) screenshot(id, shot);
  click(id, await button("Add to my yarn"));
  await button(`More for ${name}`);
}

async function quit(program, id) {
  askToClose(id);
  await program.exited;
}

test("own yarn, thread and beads are kept, stepped, lotted, removed and put back, and are there after a restart", async () => {
  const session = await accessibleSession();
  const flow = myYarnFlow(session);
  const { node, button, gone, start, openMyYarn, typeInto } = flow;
  try {
    let { program, id } = await start();
    await openMyYarn(id);
    await node("the empty stash", /.*/, /^You haven't added any yarn yet\.$/);
    screenshot(id, "boot-my-yarn-empty");

    await addOwn(
      flow,
      id,
      "Yarn",
      "Grandma's blue",
      () => typeInto(id, /entry/, "Yards per skein", "218,5"),
      "boot-my-yarn-form",
    );
    await addOwn(flow, id, "Thread", "Floss 310", () => typeInto(id, /entry/, "Strands", "6"));
    await addOwn(flow, id, "Beads", "Crystal", async () => {
      click(id, await node("counted by grams", /radio/, "Grams"));
      await typeInto(id, /entry/, "Grams in a package", "10");
    });
    await node("the grams of Crystal", /list item/, /^Crystal no label 10 g$/);
    await node("the thread's strands", /list item/, /^Floss 310 6-strand1 skein$/);

    // Steps: Grandma's blue up to 3, down to 2.
    click(id, await button("More Grandma's blue"));
    click(id, await button("More Grandma's blue"));
    click(id, await button("Less Grandma's blue"));
    await until(() => /"Grandma's blue"[^}]*"count": 2/.test(readStash(session) ?? ""));

    // Dye lots: lot A1 of the two skeins.
    click(id, await button("More for Grandma's blue"));
    click(id, await node("Dye lots…", /menu item/, "Dye lots…"));
    await node("the dye-lots editor", /heading/, "Dye lots · Grandma's blue");
    await typeInto(id, /entry/, "Lot number", "A1");
    await node("the total", /.*/, /^2 skeins in all$/);
    screenshot(id, "boot-my-yarn-lots");
    click(id, await button("Save"));
    await button("Dye lots of Grandma's blue: Lot A1 · 2 skeins. Change them");

    // Remove the thread, then Undo (once the dye lots' toast, shown first, has gone).
    await gone(/button/, "Undo");
    click(id, await button("More for Floss 310"));
    click(id, await node("Remove", /menu item/, "Remove"));
    await gone(/button|combo box/, "More for Floss 310");
    click(id, await button("Undo"));
    await button("More for Floss 310");
    await node("the summary", /.*/, /^3 shades · about 4 skeins$/);
    screenshot(id, "boot-my-yarn-filled");

    // The product's library has no lines: a search finds none and offers the own-item form.
    await typeInto(id, /entry/, "Add yarn you have: a shade name, a number, or a yarn line", "blue");
    await node("no library match", /.*/, /^Nothing matches “blue”\./);
    screenshot(id, "boot-my-yarn-search");
    click(id, await button("Clear search"));
    click(id, await button("Done"));
    await gone(/dialog/, "My yarn");

    const text = await until(() => {
      const now = readStash(session);
      return now && now.includes('"lot": "A1"') && now.includes("Floss 310") ? now : null;
    });
    assert.ok(text, "stash.json holds the list");
    assert.ok(!text.endsWith("\n"), "no trailing newline");
    assert.match(text, /^\{\n {2}"version": 1,\n {2}"entries": \[\n {4}\{/);
    const stored = JSON.parse(text);
    assert.deepEqual(
      stored.entries.map((e) => [e.name, e.itemKind ?? "yarn", e.count]),
      [
        ["Grandma's blue", "yarn", 2],
        ["Floss 310", "thread", 1],
        ["Crystal", "beads", 1],
      ],
    );
    assert.deepEqual(stored.entries[0].lots, [{ lot: "A1", skeins: 2 }]);
    assert.equal(stored.entries[0].yardsPerSkein, 218.5);
    assert.equal(stored.entries[1].strands, 6);
    assert.deepEqual([stored.entries[2].beadUnit, stored.entries[2].weightGrams], ["grams", 10]);
    await quit(program, id);

    ({ program, id } = await start());
    await openMyYarn(id);
    for (const name of ["Grandma's blue", "Floss 310", "Crystal"]) await button(`More for ${name}`);
    await quit(program, id);
    assert.equal(readStash(session), text, "a restart leaves the file as it was");
  } finally {
    session.close();
  }
});

const OWN = (name, count) => ({ id: `own:${name}`, kind: "own", name, rgb: { r: 1, g: 2, b: 3 }, count });

test("a bad entry, a file that is not JSON and a newer version's file each have their banner; the newer one is left as it is", async () => {
  const cases = [
    {
      name: "partly",
      text: JSON.stringify({ version: 1, entries: [OWN("Good", 2), OWN("Bad", 0)] }, null, 2),
      banner: /Some of your yarn list couldn't be read\. The whole list was saved as a backup copy first\./,
      backup: true,
    },
    {
      name: "unreadable",
      text: "{ not json",
      banner: /Your yarn list couldn't be read\. It was saved as a backup copy\./,
      backup: true,
    },
    {
      name: "newer",
      text: JSON.stringify({ version: 2, entries: [OWN("Future", 1)], extra: "kept" }, null, 2),
      banner: /Your yarn list was saved by a newer version of Marrowlace/,
      backup: false,
    },
  ];
  for (const c of cases) {
    const session = await accessibleSession();
    const flow = myYarnFlow(session);
    const { node, button, gone, start, openMyYarn } = flow;
    try {
      place(configFolder(session), "stash.json", c.text);
      const { program, id } = await start();
      await openMyYarn(id);
      await node(`the ${c.name} banner`, /.*/, c.banner);
      screenshot(id, `boot-my-yarn-banner-${c.name}`);
      const backups = () =>
        readdirSync(configFolder(session)).filter((f) => /^stash\.unreadable-\d{8}-\d{6}\.json$/.test(f));
      assert.equal(backups().length, c.backup ? 1 : 0, `backups of ${c.name}: ${backups()}`);
      if (c.backup) assert.equal(readFileSync(join(configFolder(session), backups()[0]), "utf8"), c.text);
      if (c.name === "partly") await button("More for Good");
      if (c.name === "newer") {
        await node("the session-only footer", /.*/, /^Kept for this session only/);
        await addOwn(flow, id, "Yarn", "Today's yarn");
      }
      click(id, await button("Done"));
      await gone(/dialog/, "My yarn");
      await quit(program, id);
      if (c.name === "newer") assert.equal(readStash(session), c.text, "the newer file is byte for byte as it was");
    } finally {
      session.close();
    }
  }
});

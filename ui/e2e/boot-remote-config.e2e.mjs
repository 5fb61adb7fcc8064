// The signed remote settings in the real program (build/marrowlace_e2e_updates)
// against the stand-in maker service, whose GET /api/v1/config answers a
// document signed in this test with a key made for the run (the program is
// given that key as its table): the maintenance notice and a message with a
// link show in the header; dismissed, they come back after a restart; a
// tampered document changes nothing; with the service stopped, the cached
// document still applies.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  accessibleNodes,
  accessibleSession,
  clickNode,
  localData,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { startService, withServiceOverrides } from "./support/maker-service.mjs";
import { PROGRAM, PROGRAM_NAME as NAME } from "./support/update-session.mjs";
import { configRoute, configSigner } from "./support/signed-config.mjs";

const MAINTENANCE = "Sharing is paused for upkeep until 14:00 UTC.";
const MESSAGE = "Spring patterns are here";

const signer = configSigner();
const signed = (serial, maintenance) =>
  signer.sign(serial, {
    flags: { "pattern-maker": true },
    maintenance: { active: true, message: maintenance },
    messages: [
      {
        id: "spring",
        severity: "info",
        title: MESSAGE,
        body: "Twelve new charts for the season.",
        link: { label: "See the charts", path: "/news/spring" },
      },
    ],
  });

let service;
let session;
before(async () => {
  service = await startService();
  session = await withServiceOverrides(service, accessibleSession, signer.publicKeys);
});
after(() => {
  session?.close();
  service?.child.stdin.end();
});

const serve = (document, etag) => service.control("PUT", "/__routes", JSON.stringify(configRoute(document, etag)));
const cacheFile = () => join(localData(session), "remote-config.jws");
const nodes = () => accessibleNodes(session, NAME);
const texts = () =>
  nodes()
    .filter((n) => n.box?.[2] > 0)
    .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
    .join("\n");
const showsBanners = () => texts().includes(MAINTENANCE) && texts().includes(MESSAGE);

async function launch(t) {
  const program = session.launch([], { program: PROGRAM });
  t.after(() => program.stop());
  const { id } = await windowTitled(/Marrowlace$/);
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  return { id };
}

async function expectBanners(id, shot) {
  await until(showsBanners, 30000);
  assert.ok(showsBanners(), `the notice and the message show; the window shows: ${texts()}`);
  assert.ok(
    nodes().some((n) => /push button/.test(n.role) && n.name === "See the charts" && n.box?.[2] > 0),
    "the message's link is offered",
  );
  await settled(id);
  screenshot(id, shot);
}

test("the signed notice and message show, return after a restart once dismissed, and outlast tampering and a stopped service", async (t) => {
  const good = signed(5, MAINTENANCE);
  await serve(good);

  await t.test("fetched, checked and cached", async (t) => {
    const { id } = await launch(t);
    await expectBanners(id, "remote-config-banners");
    await until(() => existsSync(cacheFile()) && readFileSync(cacheFile(), "utf8") === good);
    assert.equal(readFileSync(cacheFile(), "utf8"), good);

    // Dismissed, both leave for the rest of the run.
    for (let left = 2; left > 0; left--) {
      const dismiss = await until(() =>
        nodes().find((n) => /push button/.test(n.role) && n.name === "Dismiss" && n.box?.[2] > 0),
      );
      assert.ok(dismiss, "a banner offers Dismiss");
      clickNode(id, dismiss);
      await until(
        () => nodes().filter((n) => /push button/.test(n.role) && n.name === "Dismiss" && n.box?.[2] > 0).length < left,
      );
    }
    await until(() => !texts().includes(MAINTENANCE) && !texts().includes(MESSAGE));
    assert.ok(!texts().includes(MAINTENANCE) && !texts().includes(MESSAGE), "dismissed banners are gone");
    await settled(id);
    screenshot(id, "remote-config-dismissed");
  });

  await t.test("a tampered document changes nothing", async (t) => {
    // A newer document under the signature of the good one.
    const tampered = `${signed(6, "Everything is down.").split(".").slice(0, 2).join(".")}.${good.split(".")[2]}`;
    await serve(tampered, '"v2"');
    await service.control("DELETE", "/__requests");
    const { id } = await launch(t);
    await expectBanners(id, "remote-config-after-restart");
    const asked = async () => (await service.control("GET", "/__requests")).some((r) => r.url === "/api/v1/config");
    for (let tries = 0; tries < 80 && !(await asked()); tries++) await new Promise((done) => setTimeout(done, 250));
    assert.ok(await asked(), "the program asked for the settings");
    await settled(id);
    assert.ok(showsBanners() && !texts().includes("Everything is down."), "the cached notice stays");
    assert.equal(readFileSync(cacheFile(), "utf8"), good, "only verified text is cached");
  });

  await t.test("with the service stopped, the cached document applies", async (t) => {
    service.child.stdin.end();
    await until(() => service.child.exitCode !== null);
    const { id } = await launch(t);
    await expectBanners(id, "remote-config-offline");
  });
});

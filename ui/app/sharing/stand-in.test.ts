// The share client and manager against the stand-in service's share desk,
// in-process: the desk's body rules and codes, the testers' routes, and
// the row hashes both sides compute.
import { describe, expect, it } from "vitest";
import { ShareDesk } from "../../../src/service/testing/share.mjs";
import type { Pattern } from "../../document";
import { ShareApiClient, type ShareSnapshot } from "../../sharing";
import { shareSnapshotFor } from "../../sharing/snapshot/build";
import { MemoryStorage } from "../persistence/testing/memory-storage";
import { chartSubject, ProgressStore } from "../progress";
import { ShareManager } from "./manager";
import { DEFAULT_SHARE_SETTINGS, deskChannel, twoColourChart } from "./testing";

const CHART = "tulip-1";
/** The designer signs in with the bearer "designer"; any other bearer is a tester's link. */
const DESIGNER = { isDesigner: (bearer: string) => bearer === "designer" };

/** A tester's page: the link's token as bearer on the testers' routes. */
function testerPage(desk: ShareDesk, url: string) {
  const headers = { authorization: `Bearer ${url.split("/").pop()}` };
  const send = (method: string, path: string, body?: object) => {
    const answer = desk.answer(method, path, headers, Buffer.from(JSON.stringify(body ?? {})), undefined)!;
    return { status: answer.status, body: JSON.parse(answer.body) as Record<string, unknown> };
  };
  return {
    open: () => send("GET", "/api/v1/shared"),
    note: (note: object) => send("POST", "/api/v1/shared/notes", note),
    mark: (body: object) => send("POST", "/api/v1/shared/progress", body),
  };
}

function tulip(cells: number[] = [1, 1, 2, 1, 2, 1]): Pattern {
  return twoColourChart(CHART, 3, 2, cells);
}

function setUp(token: string | null = "designer") {
  const desk = new ShareDesk();
  desk.setOrigin("https://marrowlace.orlendale.com");
  const client = new ShareApiClient(deskChannel(desk, DESIGNER), () => token);
  const progress = new ProgressStore(new MemoryStorage());
  const manager = new ShareManager({
    client,
    storage: new MemoryStorage(),
    progress,
    settings: () => DEFAULT_SHARE_SETTINGS,
    signedIn: () => token !== null,
    log: { info: () => {} },
  });
  return { desk, client, manager, progress };
}

describe("sharing against the stand-in service", () => {
  it("runs a test: links a tester opens, notes pinned to a row, an update that changes that row", async () => {
    const { desk, manager } = setUp();
    const started = await manager.startTest(CHART, shareSnapshotFor(tulip(), { title: "Tulip" }), ["Ann", "Bea"], 60);
    if (!started.ok) throw new Error(started.problem);
    const [ann] = started.value.links;
    const page = testerPage(desk, ann.url);
    expect(page.open()).toMatchObject({
      status: 200,
      body: { mode: "test", version: 1, snapshot: { title: "Tulip" } },
    });
    expect(
      page.note({ clientId: crypto.randomUUID(), version: 1, rowIndex: 0, body: "One too many", testerName: "Ann" })
        .status,
    ).toBe(201);
    expect(page.note({ clientId: crypto.randomUUID(), version: 1, body: "Where?" }).status).toBe(400);

    await manager.refreshLinks(CHART);
    await manager.refreshNotes(CHART);
    const test = manager.test(CHART)!;
    expect(test.links[0].firstUsedAt).not.toBeNull();
    expect(test.notes).toHaveLength(1);
    expect(test.notes[0]).toMatchObject({ linkLabel: "Ann", rowN: 1, rowHash: test.rowHashes[0] });
    expect(manager.rowChanged(CHART, test.notes[0])).toBe(false);

    expect(await manager.sendUpdate(CHART, shareSnapshotFor(tulip([2, 2, 2, 1, 1, 1]), { title: "Tulip" }))).toEqual({
      ok: true,
      value: 2,
    });
    expect(manager.rowChanged(CHART, manager.test(CHART)!.notes[0])).toBe(true);

    expect(await manager.removeTester(CHART, ann.id)).toEqual({ ok: true, value: true });
    expect(page.open()).toMatchObject({ status: 410, body: { code: "link_unavailable" } });
    expect(await manager.endTest(CHART)).toMatchObject({ ok: true, value: [{ body: "One too many" }] });
    expect(desk.state()[0].pattern.status).toBe("ended");
  });

  it("follows a chart: the phone's first use, rows marked on either side, an edit that clears a done row", async () => {
    const { desk, manager, progress } = setUp();
    const key = chartSubject({ id: "tab-1", path: null });
    progress.set(key, { unit: "rows", total: 2, current: 1, done: [0], updatedAt: 1_000 }, "Tulip");
    const started = await manager.startFollow(CHART, shareSnapshotFor(tulip(), { title: "Tulip" }), key);
    if (!started.ok) throw new Error(started.problem);
    expect(desk.state()[0].progress).toMatchObject({ marks: [[0, 1_000]], current: 1 });

    const phone = testerPage(desk, started.value.url);
    expect(phone.open()).toMatchObject({ status: 200, body: { mode: "follow" } });
    expect(await manager.refreshFollowLink(CHART)).toBe(true);
    expect(phone.mark({ marks: [[1, 2_000]], current: { index: 1, at: 2_000 } }).status).toBe(200);
    expect(phone.mark({ marks: [[1, 0]] })).toMatchObject({ status: 400 });
    // An older mark loses to the newer one the service holds.
    phone.mark({ marks: [[0, -500]] });
    expect(await manager.syncFollow(CHART, key, "Tulip", 2, "rows")).toEqual({ ok: true, value: [1] });
    expect(progress.get(key)).toMatchObject({ done: [0, 1], current: 1 });

    // The first row changes: it is no longer done, here or there.
    const edited = shareSnapshotFor(tulip([2, 2, 2, 2, 2, 1]), { title: "Tulip" });
    expect(await manager.updateFollowSnapshot(CHART, edited, key)).toEqual({ ok: true, value: [0, 1] });
    expect(progress.get(key)?.done).toEqual([]);
  });

  it("answers refusals with the problems their codes name", async () => {
    const { client, desk } = setUp();
    const body = (snapshot: ShareSnapshot) => ({ clientPatternId: CHART, purpose: "test" as const, snapshot });
    const good = shareSnapshotFor(tulip(), { title: "Tulip" });
    expect(await client.put(body({ ...good, title: "Tab\u0001" }))).toEqual({ ok: false, problem: "bad" });
    expect(await client.put({ ...body(good), clientPatternId: "no spaces" })).toEqual({ ok: false, problem: "bad" });
    expect(
      await client.put(body({ ...good, header: ["x".repeat(400)].concat(Array(40).fill("y".repeat(400))) })),
    ).toEqual({
      ok: false,
      problem: "bad",
    });
    expect(await client.put(body({ ...good, cells: "A".repeat(460_000) }))).toEqual({ ok: false, problem: "tooLarge" });
    const put = await client.put(body(good));
    if (!put.ok) throw new Error(put.problem);
    const id = put.value.pattern.id;
    for (let i = 0; i < 30; i++) expect((await client.createLink(id, { label: `T${i}`, days: 30 })).ok).toBe(true);
    expect(await client.createLink(id, { label: "One more" })).toEqual({ ok: false, problem: "cap" });
    expect(await client.createLink(id, { label: "  ", days: 400 })).toEqual({ ok: false, problem: "bad" });
    expect(await client.updateNote(crypto.randomUUID(), {})).toEqual({ ok: false, problem: "bad" });
    expect(await client.end(crypto.randomUUID())).toEqual({ ok: false, problem: "notFound" });
    desk.off = true;
    expect(await client.detail(id)).toEqual({ ok: false, problem: "off" });
  });

  it("sends nothing signed out, and the service refuses a request without the account", async () => {
    const { client, desk } = setUp(null);
    expect(await client.notes("x", null)).toEqual({ ok: false, problem: "signin" });
    expect(desk.state()).toEqual([]);
    const stranger = new ShareApiClient(deskChannel(desk, DESIGNER), () => "someone-else");
    expect(await stranger.notes("x", null)).toEqual({ ok: false, problem: "signin" });
  });
});

import { describe, expect, it } from "vitest";
import { createVoiceCommandListener, listenCommands, quietMinutesFrom, type ListenPrefs } from "./listener";
import { fakeTimers, FakeListen } from "./listener-testing";
import { finishSpeaking, readerRig, settle } from "./testing";
import { READ_ALOUD_STRINGS_EN } from "./strings";

const words = (id: string) => READ_ALOUD_STRINGS_EN[`readAloud.listen.words.${id}`] ?? "";

/** A reader on row 1 of three, done speaking, and a listener over a fake listening service. */
async function rig(options: { prefs?: Partial<ListenPrefs>; rows?: [number, string][][]; quietMinutes?: number } = {}) {
  const reading = readerRig(options.rows ?? [[[3, "White"]], [[2, "Navy"]], [[1, "Red"]]], 0);
  reading.reader.start();
  await finishSpeaking(reading.speech);
  reading.speech.take();
  reading.clock.now += 5000;
  const listen = new FakeListen();
  const timers = fakeTimers(reading.clock);
  const prefs = { listenMode: "open", listenSensitivity: "strict", listenNoticeSeen: false, ...options.prefs } as {
    -readonly [K in keyof ListenPrefs]: ListenPrefs[K];
  };
  const calls = { listening: [] as boolean[], noticeSeen: 0 };
  // The reader as the listener sees it: its moves recorded, its busy state overridable.
  const readerCalls: string[] = [];
  const control = { voiceBusy: null as boolean | null };
  const reader = reading.reader;
  const moving = (name: "next" | "back" | "repeat" | "togglePause") => () => {
    readerCalls.push(name);
    reader[name]();
  };
  const watched = {
    get on() {
      return reader.on;
    },
    getState: reader.getState,
    subscribe: reader.subscribe,
    next: moving("next"),
    back: moving("back"),
    repeat: moving("repeat"),
    togglePause: moving("togglePause"),
    voiceBusy: () => control.voiceBusy ?? reader.voiceBusy(),
    echoes: reader.echoes,
  };
  const listener = createVoiceCommandListener({
    reader: watched,
    listen,
    prefs: () => prefs,
    noticeSeen: () => {
      calls.noticeSeen++;
      prefs.listenNoticeSeen = true;
    },
    words,
    lang: "en-US",
    quietMinutes: options.quietMinutes ?? 10,
    onListening: (stop) => calls.listening.push(stop !== null),
    now: () => reading.clock.now,
    setTimer: timers.setTimer,
    clearTimer: timers.clearTimer,
  });
  /** Starts listening and lets the session open. */
  const open = async () => {
    listener.start();
    listen.open();
    await settle();
  };
  return {
    ...reading,
    listen,
    timers,
    listenPrefs: prefs,
    calls,
    listener,
    open,
    readerCalls,
    /** Overrides whether the reader's voice counts as busy. */
    busy: (busy: boolean) => void (control.voiceBusy = busy),
  };
}

describe("commands", () => {
  it("are built from the catalogue's phrases, trimmed and lower-cased, leaving out ids without a phrase", () => {
    expect(listenCommands(words)).toEqual([
      { id: "next", phrases: ["next", "next row", "next color"] },
      { id: "back", phrases: ["back", "go back"] },
      { id: "repeat", phrases: ["repeat", "again", "say again"] },
      { id: "pause", phrases: ["pause", "wait"] },
      { id: "resume", phrases: ["go on", "carry on", "resume"] },
      { id: "stopListening", phrases: ["stop listening"] },
    ]);
    expect(listenCommands((id) => (id === "next" ? " Next |  | WEITER " : id === "back" ? " | " : "x"))).toEqual([
      { id: "next", phrases: ["next", "weiter"] },
      { id: "repeat", phrases: ["x"] },
      { id: "pause", phrases: ["x"] },
      { id: "resume", phrases: ["x"] },
      { id: "stopListening", phrases: ["x"] },
    ]);
  });

  it.each([
    [10, 10],
    [1, 1],
    [120, 120],
    [0, 10],
    [121, 10],
    [2.5, 10],
    ["5", 10],
    [undefined, 10],
  ])("a remote quiet time of %s minutes gives %s", (value, minutes) => {
    expect(quietMinutesFrom(value)).toBe(minutes);
  });
});

describe("hearing", () => {
  type Case = {
    name: string;
    sensitivity?: "strict" | "relaxed";
    /** The reader's voice is speaking (true), ended this many ms ago (a number), or silent. */
    voice?: true | number;
    id: string;
    confidence: "high" | "medium" | "low";
    acts: boolean;
    misses: boolean;
  };
  const cases: Case[] = [
    { name: "strict, a high next acts", id: "next", confidence: "high", acts: true, misses: false },
    { name: "strict, a medium next is a miss", id: "next", confidence: "medium", acts: false, misses: true },
    {
      name: "relaxed, a medium next acts",
      sensitivity: "relaxed",
      id: "next",
      confidence: "medium",
      acts: true,
      misses: false,
    },
    {
      name: "relaxed, a low next is a miss",
      sensitivity: "relaxed",
      id: "next",
      confidence: "low",
      acts: false,
      misses: true,
    },
    { name: "busy, a medium pause acts", voice: true, id: "pause", confidence: "medium", acts: true, misses: false },
    {
      name: "busy, a medium stop listening acts",
      voice: true,
      id: "stopListening",
      confidence: "medium",
      acts: true,
      misses: false,
    },
    {
      name: "busy and relaxed, a medium next does nothing and is no miss",
      sensitivity: "relaxed",
      voice: true,
      id: "next",
      confidence: "medium",
      acts: false,
      misses: false,
    },
    { name: "busy, a low pause does nothing", voice: true, id: "pause", confidence: "low", acts: false, misses: false },
    {
      name: "next while the voice says 'the next row' is its echo",
      voice: true,
      id: "next",
      confidence: "high",
      acts: false,
      misses: false,
    },
    {
      name: "next 1,100 ms after the voice said 'the next row' is its echo",
      voice: 1100,
      id: "next",
      confidence: "high",
      acts: false,
      misses: false,
    },
    {
      name: "next 1,300 ms after the voice said 'the next row' acts",
      voice: 1300,
      id: "next",
      confidence: "high",
      acts: true,
      misses: false,
    },
    { name: "an id that is not a command does nothing", id: "dance", confidence: "high", acts: false, misses: false },
  ];

  it.each(cases)("$name", async (c) => {
    const r = await rig({
      prefs: { listenSensitivity: c.sensitivity ?? "strict" },
      rows: [[[3, "the next row"]], [[2, "Navy"]]],
    });
    await r.open();
    if (c.voice !== undefined) {
      // One colour at a time, the reader repeats row 1 as "Row 1." and "3 the next row.".
      r.prefs.unit = "color";
      r.reader.repeat();
      await settle();
      r.speech.current?.settle("done");
      await settle();
      if (typeof c.voice === "number") {
        await finishSpeaking(r.speech);
        r.clock.now += c.voice;
      }
      if (c.voice === true) expect(r.speech.current?.text).toBe("3 the next row.");
    }
    r.speech.take();
    const before = r.reader.getState();
    for (let i = 0; i < 3; i++) r.listen.heard(c.id, c.confidence);
    const state = r.listener.getState();
    expect(state.heard !== null).toBe(c.acts);
    expect(state.notice === "miss").toBe(c.misses);
    if (!c.acts) {
      expect(r.reader.getState().row).toBe(before.row);
      expect(r.reader.getState().phase).toBe(before.phase);
    }
  });

  it("three misses within 30 s show the hint once, until a command acts", async () => {
    const r = await rig();
    await r.open();
    const notices: (string | null)[] = [];
    r.listener.subscribe(() => notices.push(r.listener.getState().notice));
    r.listen.send({ type: "missed" });
    r.timers.advance(20_000);
    r.listen.send({ type: "missed" });
    r.timers.advance(10_500);
    // The first miss is now over 30 s old: two remain.
    r.listen.send({ type: "missed" });
    expect(r.listener.getState().notice).toBeNull();
    r.listen.send({ type: "missed" });
    expect(r.listener.getState().notice).toBe("miss");
    r.listener.dismissNotice();
    for (let i = 0; i < 4; i++) r.listen.send({ type: "missed" });
    expect(r.listener.getState().notice).toBeNull();
    // Pause while idle acts without the reader speaking, so later misses count.
    r.listen.heard("pause");
    for (let i = 0; i < 3; i++) r.listen.send({ type: "missed" });
    expect(r.listener.getState().notice).toBe("miss");
    expect(notices.filter((n) => n === "miss")).toHaveLength(2);
  });
});

describe("acting", () => {
  it.each([
    ["next", "idle", ["next"]],
    ["back", "idle", ["back"]],
    ["repeat", "idle", ["repeat"]],
    ["resume", "idle", ["repeat"]],
    ["resume", "paused", ["togglePause"]],
    ["resume", "speaking", []],
    ["pause", "speaking", ["togglePause"]],
    ["pause", "paused", []],
    ["pause", "idle", []],
  ])("%s while the reader is %s calls %j", async (id, phase, calls) => {
    const r = await rig();
    await r.open();
    if (phase !== "idle") {
      r.reader.repeat();
      await settle();
      if (phase === "paused") r.reader.togglePause();
    }
    expect(r.reader.getState().phase).toBe(phase);
    // Long enough after the voice for the reader not to be busy, however it is.
    r.busy(false);
    r.readerCalls.length = 0;
    r.listen.heard(id);
    expect(r.readerCalls).toEqual(calls);
    expect(r.listener.getState().heard).toEqual({ id, at: r.clock.now });
  });

  it("stop listening closes the microphone and writes that the privacy sentence was seen, once", async () => {
    const r = await rig();
    await r.open();
    expect(r.listener.micOpen).toBe(true);
    r.listen.heard("stopListening");
    await settle();
    expect(r.listener.getState().phase).toBe("off");
    expect(r.listen.sessions[0].stops).toBe(1);
    await r.open();
    r.listener.toggle();
    expect(r.calls.listening).toEqual([true, false, true, false]);
    expect(r.calls.noticeSeen).toBe(1);
  });
});

describe("lifecycle", () => {
  it("goes starting → listening, and hears only its own session", async () => {
    const r = await rig();
    r.listener.start();
    expect(r.listener.getState().phase).toBe("starting");
    expect(r.listener.micOpen).toBe(true);
    expect(r.listen.starts[0].commands.map((c) => c.id)).toEqual([
      "next",
      "back",
      "repeat",
      "pause",
      "resume",
      "stopListening",
    ]);
    const old = r.listen.starts[0];
    r.listener.toggle();
    r.listen.open();
    await settle();
    // A handle that arrives after the stop is stopped at once, and nothing changes.
    expect(r.listen.sessions[0].stops).toBe(1);
    expect(r.listener.getState().phase).toBe("off");
    await r.open();
    old.onEvent({ type: "heard", id: "next", phrase: "next", confidence: "high" });
    expect(r.reader.getState().row).toBe(0);
    r.listen.heard("next");
    expect(r.reader.getState().row).toBe(1);
  });

  it.each([
    ["noMic", "noMic"],
    ["micDenied", "micDenied"],
    ["reinstall", "reinstall"],
    [new Error("boom"), "unavailable"],
    ["unavailable: could not open Settings", "unavailable"],
  ])("a refusal %s shows the failure %s, and retry starts again", async (error, failure) => {
    const r = await rig();
    r.listener.start();
    r.listen.refuse(error);
    await settle();
    expect(r.listener.getState()).toMatchObject({ phase: "failed", failure });
    expect(r.listener.micOpen).toBe(false);
    r.listener.retry();
    expect(r.listener.getState()).toMatchObject({ phase: "starting", failure: null });
    expect(r.listen.starts).toHaveLength(2);
  });

  it("a refusal that arrives after a stop changes nothing", async () => {
    const r = await rig();
    r.listener.start();
    void r.listener.stop();
    r.listen.refuse("noMic");
    await settle();
    expect(r.listener.getState()).toMatchObject({ phase: "off", failure: null });
  });

  it("an ended outcome stops the session and shows its reason", async () => {
    const r = await rig();
    await r.open();
    r.listen.send({ type: "ended", reason: "noMic" });
    expect(r.listener.getState()).toMatchObject({ phase: "failed", failure: "noMic" });
    expect(r.listen.sessions[0].stops).toBe(1);
    expect(r.calls.listening).toEqual([true, false]);
  });

  it("the reader stopping stops listening; a reader that is off never starts it", async () => {
    const r = await rig();
    await r.open();
    r.reader.stop();
    await settle();
    expect(r.listener.getState().phase).toBe("off");
    expect(r.listen.sessions[0].stops).toBe(1);
    r.listener.start();
    expect(r.listener.getState().phase).toBe("off");
    expect(r.listen.starts).toHaveLength(1);
  });

  it("after the quiet time with nothing acted on it stops with the quiet notice; an acted command re-arms it", async () => {
    const r = await rig({ quietMinutes: 10 });
    await r.open();
    r.timers.advance(9 * 60_000);
    r.listen.heard("repeat");
    r.timers.advance(9 * 60_000);
    expect(r.listener.getState().phase).toBe("listening");
    r.timers.advance(60_000);
    expect(r.listener.getState()).toMatchObject({ phase: "off", notice: "quiet" });
    expect(r.listen.sessions[0].stops).toBe(1);
  });
});

describe("hold to talk", () => {
  it("runs no quiet timer, keeps the session when pressed again within 800 ms, and ends after the flush", async () => {
    const r = await rig({ prefs: { listenMode: "hold" } });
    r.listen.withFlush = true;
    r.listener.holdStart();
    expect(r.listener.getState()).toMatchObject({ phase: "starting", holding: true });
    r.listen.open();
    await settle();
    expect(r.timers.pending()).toBe(0);
    r.listener.holdEnd();
    r.timers.advance(700);
    r.listener.holdStart();
    r.timers.advance(60 * 60_000);
    expect(r.listener.getState()).toMatchObject({ phase: "listening", holding: true });
    expect(r.listen.starts).toHaveLength(1);

    r.listener.holdEnd();
    r.timers.advance(800);
    const session = r.listen.sessions[0];
    expect(session.flushes).toBe(1);
    await settle();
    expect(r.listener.getState().phase).toBe("listening");
    session.finishFlush();
    await settle();
    expect(r.listener.getState()).toMatchObject({ phase: "off", holding: false });
    expect(session.stops).toBe(1);
  });

  it("a press during the flush keeps the session; without a hold mode holding does nothing", async () => {
    const r = await rig({ prefs: { listenMode: "hold" } });
    r.listen.withFlush = true;
    r.listener.holdStart();
    r.listen.open();
    await settle();
    r.listener.holdEnd();
    r.timers.advance(800);
    r.listener.holdStart();
    r.listen.sessions[0].finishFlush();
    await settle();
    expect(r.listener.getState()).toMatchObject({ phase: "listening", holding: true });

    const open = await rig();
    open.listener.holdStart();
    expect(open.listener.getState()).toMatchObject({ phase: "off", holding: false });
  });

  it("releasing after a refusal leaves the failure shown", async () => {
    const r = await rig({ prefs: { listenMode: "hold" } });
    r.listener.holdStart();
    r.listen.refuse("noMic");
    await settle();
    r.listener.holdEnd();
    r.timers.advance(800);
    await settle();
    expect(r.listener.getState()).toMatchObject({ phase: "failed", failure: "noMic" });
    r.listener.retry();
    expect(r.listener.getState().phase).toBe("off");
  });
});

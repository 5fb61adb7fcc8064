import { describe, expect, it } from "vitest";
import { desktopOver, fakeHost } from "../testing/desktop";
import { readVoiceModel } from "./media";

describe("native listening", () => {
  it("passes on only the events of its own session, and only after listen_start answered", async () => {
    const host = fakeHost();
    let answer!: (value: unknown) => void;
    host.answer("listen_start", () => new Promise((done) => (answer = done)));
    host.reply("listen_stop", null);
    const { listen } = await desktopOver(host);
    const seen: unknown[] = [];
    const starting = listen!.start("en-US", [{ id: "next" }], (e) => seen.push(e));
    await Promise.resolve();
    await new Promise((r) => setTimeout(r, 0));
    host.emit("listen-event", { session: 7, event: "early" });
    answer({ session: 7, engine: "pocketsphinx" });
    const session = await starting;
    host.emit("listen-event", { session: 8, event: "other session" });
    host.emit("listen-event", { session: 7, event: "next" });
    expect(seen).toEqual(["next"]);
    expect(session.engine).toBe("pocketsphinx");

    await session.stop();
    await session.stop();
    host.emit("listen-event", { session: 7, event: "after stop" });
    expect(seen).toEqual(["next"]);
    expect(host.callsOf("listen_stop").map((c) => c.args)).toEqual([{ session: 7 }]);
  });

  it.each([
    ["micDenied", "micDenied"],
    [{ kind: "failed", message: "x" }, "unavailable"],
  ])("a failed start rethrows %j as %j and stops listening", async (rejection, word) => {
    const host = fakeHost().reject("listen_start", rejection);
    const { listen } = await desktopOver(host);
    await expect(listen!.start("en-US", [], () => {})).rejects.toBe(word);
    expect(host.listenerCount("listen-event")).toBe(0);
  });
});

describe("offline listening", () => {
  it("is what Windows gets: English only, and the privacy pages through the native opener", async () => {
    const host = fakeHost().reply("platform_info", { os: "windows" }).reply("listen_open_settings", null);
    const { listen } = await desktopOver(host);
    expect(await listen!.available("en-US")).toBe("vosk");
    await expect(listen!.start("de-DE", [{ id: "next", phrases: ["next"] }], () => {})).rejects.toBe("languageMissing");
    await listen!.openSettings("microphone");
    expect(host.callsOf("listen_open_settings").map((c) => c.args)).toEqual([{ pane: "microphone" }]);
    expect(host.callsOf("listen_available")).toEqual([]);
  });

  it("reads the model as its own buffer and passes the program's refusal on bare", async () => {
    const whole = new Uint8Array([1, 2, 3, 4, 5]);
    const bytes = await readVoiceModel(fakeHost().reply("voice_model_read", whole.subarray(1, 4)));
    expect(new Uint8Array(bytes)).toEqual(new Uint8Array([2, 3, 4]));
    await expect(readVoiceModel(fakeHost().reject("voice_model_read", "missing"))).rejects.toBe("missing");
  });
});

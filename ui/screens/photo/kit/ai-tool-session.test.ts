import { describe, expect, it, vi } from "vitest";
import { deferred } from "../testing/deferred";
import { startToolSession } from "./ai-tool-session";

function session() {
  const answer = deferred<string>();
  const calls = { onAnswer: vi.fn(), onFailure: vi.fn(), onSettled: vi.fn(), cancel: vi.fn() };
  const handle = startToolSession({
    picture: async () => "picture",
    run: () => ({ job: 7, done: answer.promise }),
    ...calls,
  });
  return { answer, handle, ...calls };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("a photo tool's model request", () => {
  it("takes the answer with its picture while it is the newest, and cancels nothing once answered", async () => {
    const s = session();
    await settle();
    s.answer.resolve("mask");
    await settle();
    s.handle.end();
    expect([s.onAnswer.mock.calls, s.onSettled.mock.calls.length, s.cancel.mock.calls]).toEqual([
      [["mask", "picture"]],
      1,
      [],
    ]);
  });

  it("once ended, cancels the running job and drops its answer or failure", async () => {
    for (const outcome of ["answer", "failure"] as const) {
      const s = session();
      await settle();
      s.handle.end();
      if (outcome === "answer") s.answer.resolve("late");
      else s.answer.reject(new Error("cancelled"));
      await settle();
      expect([s.cancel.mock.calls, s.onAnswer.mock.calls, s.onFailure.mock.calls, s.onSettled.mock.calls]).toEqual([
        [[7]],
        [],
        [],
        [],
      ]);
    }
  });

  it("stop cancels the job and its failure still arrives", async () => {
    const s = session();
    await settle();
    s.handle.stop();
    s.answer.reject(new Error("cancelled"));
    await settle();
    expect([s.cancel.mock.calls, s.onFailure.mock.calls.length]).toEqual([[[7]], 1]);
  });
});

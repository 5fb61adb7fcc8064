import { describe, expect, it } from "vitest";
import type { OpenRequest } from "../../base/services/types";
import { RESTART_LIST_FILE } from "../quit";
import { previewStorage } from "../quit/testing";
import { takeLaunchRequests } from "./launch-requests";

const FILES: OpenRequest = { kind: "files", paths: ["/c/a.marrowlace"], source: "launch" };
const LINK: OpenRequest = { kind: "link", url: "marrowlace:open" };

async function launchOf({ requests = [] as OpenRequest[], restartList = false, refused = false } = {}) {
  const storage = previewStorage();
  if (restartList) await storage.writeText("local", RESTART_LIST_FILE, JSON.stringify({ at: 0, paths: ["/c/r"] }));
  let later: (request: OpenRequest) => void = () => undefined;
  const launch = takeLaunchRequests({
    storage,
    openRequests: {
      async start(handler) {
        later = handler;
        if (refused) throw new Error("no open-files signal");
        for (const request of requests) handler(request);
        return () => undefined;
      },
    },
  });
  await launch.answered;
  return { launch, later: (request: OpenRequest) => later(request) };
}

describe("the launch's open requests taken at boot", () => {
  it.each([
    ["nothing asked for", {}, true],
    ["a launch file", { requests: [FILES] }, false],
    ["a link", { requests: [LINK] }, false],
    ["a restart list", { restartList: true }, false],
    ["a subscription the host refused", { refused: true }, false],
  ])("with %s, asks for nothing: %s", async (_, options, nothing) => {
    const { launch } = await launchOf(options);
    expect(launch.asksNothing()).toBe(nothing);
  });

  it("holds the requests until the sequence takes them, then passes them in order and every later one at once", async () => {
    const { launch, later } = await launchOf({ requests: [FILES, LINK] });
    const seen: OpenRequest[] = [];
    const second: OpenRequest = { kind: "files", paths: ["/c/b.marrowlace"], source: "second-instance" };
    later(second);
    launch.handTo((request) => seen.push(request));
    expect(seen).toEqual([FILES, LINK, second]);
    later(FILES);
    expect(seen).toHaveLength(4);
    expect(launch.asksNothing()).toBe(false);
  });
});

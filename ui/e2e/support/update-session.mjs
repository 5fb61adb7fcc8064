// What the update end-to-end files share: a session of the tests-only
// program with the real interface (build/marrowlace_e2e_updates) whose
// updater asks the stand-in release service, release 1.1.0 offered for
// this platform's Debian packages, the tests-only installer step, and the
// interface's buttons and texts read from the accessibility tree.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { accessibleNodes, accessibleSession, clickNode, logLines, until } from "../boot-support.mjs";
import { ROOT } from "./program.mjs";
import { minisignKeys, startService, withUpdaterOverrides } from "./maker-service.mjs";

/** The tests-only program whose service and updater a test may point at the stand-in, and its name on the desktop. */
export const PROGRAM_NAME = "marrowlace_e2e_updates";
export const PROGRAM = join(ROOT, "build", PROGRAM_NAME);

/**
 * Starts the service, the keys and an accessible session whose update
 * folders lie in its own runtime folder; `close` ends them all.
 */
export async function updateSession() {
  const service = await startService();
  const keys = minisignKeys();
  const session = await withUpdaterOverrides(service, keys, accessibleSession);
  const runtime = join(session.home, "runtime");
  mkdirSync(runtime, { mode: 0o700 });
  session.env.XDG_RUNTIME_DIR = runtime;

  const texts = (program = PROGRAM_NAME) =>
    accessibleNodes(session, program)
      .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
      .join("\n");

  async function nodeNamed(role, pattern) {
    const found = await until(
      () =>
        accessibleNodes(session, PROGRAM_NAME).find(
          (n) => n.role === role && pattern.test(n.name ?? "") && n.box?.[2] > 0,
        ),
      30000,
    );
    assert.ok(
      found,
      `a ${role} named like ${pattern} is shown; the updater's log:\n${logLines(session)
        .filter((l) => l.includes("update"))
        .join("\n")}`,
    );
    return found;
  }

  return {
    service,
    keys,
    session,
    /** Where the update folders are made. */
    updates: join(runtime, "marrowlace-updates"),
    texts,
    nodeNamed,
    async press(id, role, pattern) {
      clickNode(id, await nodeNamed(role, pattern));
    },
    /** Serves release 1.1.0 for this platform's Debian packages: `bytes`, signed by `signer`. */
    async offer(signer, bytes) {
      const release = {
        version: "1.1.0",
        notes: "Faster fills and a calmer palette panel.",
        pub_date: "2026-12-01T10:00:00Z",
        platforms: { "linux-x86_64-deb": { url: service.url("/pkg"), signature: signer.sign(bytes) } },
      };
      await service.control(
        "PUT",
        "/__routes",
        JSON.stringify({
          "/api/v1/updates/linux/x86_64/1.0.2": { body: JSON.stringify(release) },
          "/pkg": {
            bodyBase64: bytes.toString("base64"),
            chunks: 6,
            pace: 700,
            headers: { "content-length": String(bytes.length) },
          },
        }),
      );
    },
    /** The tests-only installer step the session's next programs run in place of the system's. */
    useInstaller(command) {
      const overrides = JSON.parse(session.env.MARROWLACE_E2E_UPDATER);
      session.env.MARROWLACE_E2E_UPDATER = JSON.stringify({ ...overrides, packageInstaller: command });
    },
    close() {
      session.close();
      keys.remove();
      service.child.stdin.end();
    },
  };
}

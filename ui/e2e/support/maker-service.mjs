// The stand-in maker service (src/service/testing/maker_service.mjs) for
// end-to-end tests: started on a free port with a test authority made at
// start, scripted through its control routes; and minisign key pairs made
// by the minisign tool to sign packages with.
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { ROOT } from "./program.mjs";

export async function startService() {
  const child = spawn(process.execPath, [join(ROOT, "src/service/testing/maker_service.mjs")], {
    stdio: ["pipe", "pipe", "inherit"],
  });
  const [line] = await once(createInterface({ input: child.stdout }), "line");
  const { port, ca, code } = JSON.parse(line);
  const caText = readFileSync(ca);
  // A fresh connection each time: a kept-alive one that the service closes
  // as idle can drop a request sent on it at that moment.
  const control = (method, path, body = "", headers = {}) =>
    new Promise((done, fail) => {
      const req = request({ host: "127.0.0.1", port, path, method, headers, ca: caText, agent: false }, (res) => {
        let text = "";
        res.on("data", (d) => (text += d));
        res.on("end", () => done(JSON.parse(text)));
      });
      req.on("error", fail);
      req.end(body);
    });
  // A tester's browser, or the designer's phone: a link's token (the last
  // part of its URL) opens the shared pattern, posts notes and marks
  // progress as the service's page would.
  const asTester = (url) => ({ authorization: `Bearer ${new URL(url).pathname.split("/").pop()}` });
  const post = (url, path, body) =>
    control("POST", path, JSON.stringify(body), { ...asTester(url), "content-type": "application/json" });
  const tester = {
    open: (url) => control("GET", "/api/v1/shared", "", asTester(url)),
    note: (url, note) => post(url, "/api/v1/shared/notes", note),
  };
  const phone = {
    open: tester.open,
    progress: (url) => control("GET", "/api/v1/shared/progress", "", asTester(url)),
    /** Marks the rows (indexes) done now. */
    markDone: (url, rows) => {
      const at = Date.now();
      return post(url, "/api/v1/shared/progress", { marks: rows.map((row) => [row, at]) });
    },
  };
  return {
    child,
    ca,
    code,
    tester,
    phone,
    origin: `https://127.0.0.1:${port}`,
    url: (path) => `https://127.0.0.1:${port}${path}`,
    control,
  };
}

/**
 * Runs `start` (which starts a test session) with the tests-only programs'
 * updater pointed at the service, its authority and the release key; the
 * session keeps them, this process does not.
 */
export async function withUpdaterOverrides(service, keys, start) {
  process.env.MARROWLACE_E2E_UPDATER = JSON.stringify({
    endpoint: service.url("/api/v1/updates/{{target}}/{{arch}}/{{current_version}}"),
    caFile: service.ca,
    pubkey: keys.release.pubkey,
  });
  try {
    return await start();
  } finally {
    delete process.env.MARROWLACE_E2E_UPDATER;
  }
}

/**
 * Runs `start` (which starts a test session) with the tests-only programs'
 * service channel pointed at the service and its authority (and, when
 * given, the signing keys of its documents: key id → base64url key), and
 * their updater asking the same service (where no release is offered).
 */
export async function withServiceOverrides(service, start, publicKeys) {
  process.env.MARROWLACE_E2E_SERVICE = JSON.stringify({ origin: service.origin, caFile: service.ca, publicKeys });
  process.env.MARROWLACE_E2E_UPDATER = JSON.stringify({
    endpoint: service.url("/api/v1/updates/{{target}}/{{arch}}/{{current_version}}"),
    caFile: service.ca,
  });
  try {
    return await start();
  } finally {
    delete process.env.MARROWLACE_E2E_SERVICE;
    delete process.env.MARROWLACE_E2E_UPDATER;
  }
}

/**
 * The stand-in with one account (e-mail, password and whether its address is
 * confirmed), and a session started by `start` pointed at it.
 */
export async function serviceWithAccount(account, start) {
  const service = await startService();
  try {
    await service.control("PUT", "/__accounts", JSON.stringify([account]));
    return { service, session: await withServiceOverrides(service, start) };
  } catch (error) {
    service.child.stdin.end();
    throw error;
  }
}

/** A minisign key pair made by the tool, and signatures of files by it. */
export function minisignKeys() {
  const dir = mkdtempSync(join(tmpdir(), "vq-e2e-minisign-"));
  const make = (name) => {
    execFileSync("minisign", ["-G", "-W", "-p", join(dir, `${name}.pub`), "-s", join(dir, `${name}.key`)], {
      stdio: "ignore",
    });
    return {
      pubkey: readFileSync(join(dir, `${name}.pub`)).toString("base64"),
      sign(bytes) {
        writeFileSync(join(dir, "pkg.bin"), bytes);
        execFileSync(
          "minisign",
          ["-S", "-s", join(dir, `${name}.key`), "-m", join(dir, "pkg.bin"), "-x", join(dir, "pkg.sig")],
          { stdio: "ignore" },
        );
        return readFileSync(join(dir, "pkg.sig")).toString("base64");
      },
    };
  };
  return {
    release: make("release"),
    other: make("other"),
    remove: () => rmSync(dir, { recursive: true, force: true }),
  };
}

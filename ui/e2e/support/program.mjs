// Starts the real program for end-to-end tests and benchmarks: each session
// gets its own D-Bus session (so single-instance hand-over stays inside the
// test) and its own home folders (so nothing touches the user's data).
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { once } from "node:events";

/**
 * How many times longer than its stated time a test waits for a condition
 * before it gives up. The files run side by side, and on a busy machine a
 * window can take several times its usual time; a passing test waits no
 * longer for it.
 */
export const PATIENCE = 2;

export const ROOT = resolve(import.meta.dirname, "../../..");
export const PROGRAM = join(ROOT, "build", "marrowlace");
/** The tests-only program, which finds stand-ins for the AI models beside it. */
export const WITH_STAND_INS = join(ROOT, "build", "e2e-models", "marrowlace");
/** The tests-only program with the real interface and the yarn library's test table (support/e2e-yarn-interface.mjs). */
export const WITH_YARN_TABLE = join(ROOT, "build", "marrowlace_e2e_yarn");
export const SCREENSHOTS = join(ROOT, "build", "screenshots");

/**
 * A display of its own (an Xvfb on a free number), for this process to end
 * with `stop`. It never resets when its last client leaves: the next test's
 * program, started in that moment, would find no display.
 */
export async function startXvfb() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  // The number comes once the server is ready, ended by a line break; the pipe
  // stays open, since the server fails when its last write finds it closed.
  const ended = once(server, "exit").then(() => null);
  let text = "";
  while (!text.includes("\n")) {
    const chunk = await Promise.race([once(server.stdio[3], "data"), ended]);
    if (!chunk) throw new Error("Xvfb ended before giving its display number");
    text += chunk.join("");
  }
  server.stdio[3].unref();
  return { display: `:${text.trim()}`, server, stop: () => server.kill() };
}

// The display the test runner was started with. Test files run side by side,
// so programs of this process get a display of their own instead: windows
// found by title are then this file's, whatever the other files have open.
const RUNNER_DISPLAY = process.env.DISPLAY;
let ownDisplay;

async function processDisplay() {
  ownDisplay ??= startXvfb().then(({ display, server }) => {
    // it must neither keep this process alive nor outlive it
    server.unref();
    process.once("exit", () => server.kill());
    return display;
  });
  return ownDisplay;
}

/** A private session bus: the daemon and its address. */
export async function startBus() {
  const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  const address = await new Promise((done, fail) => {
    let text = "";
    bus.stdout.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) done(text.trim());
    });
    bus.once("exit", () => fail(new Error("dbus-daemon ended before giving its address")));
  });
  return { bus, address };
}

/**
 * A private session bus and home for one or more program launches, on this
 * process's own display unless a test has chosen one (a session with an
 * accessibility bus, a desktop with its own settings daemon).
 */
export async function startSession() {
  if (!process.env.DISPLAY || process.env.DISPLAY === RUNNER_DISPLAY) {
    Object.assign(process.env, { DISPLAY: await processDisplay(), WEBKIT_DISABLE_DMABUF_RENDERER: "1" });
  }
  const home = mkdtempSync(join(tmpdir(), "vq-e2e-home-"));
  const { bus, address } = await startBus();
  const env = {
    ...process.env,
    DBUS_SESSION_BUS_ADDRESS: address,
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
    MARROWLACE_TRACE: "1",
    GTK_USE_PORTAL: "0",
    NO_AT_BRIDGE: "1",
  };
  return {
    env,
    home,
    /** Starts the program (or `options.program`, e.g. the tests-only one). */
    launch(args = [], options = {}) {
      return launchProgram(env, args, options);
    },
    close() {
      bus.kill();
      // The web engine's helper processes may still be writing caches as they
      // end, later still on a busy machine: the home is removed with retries
      // (about 20 s in all), and one that even then cannot be removed is left
      // in the temporary folder rather than failing the test that used it.
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
      } catch (error) {
        console.warn(`left the session's home ${home}: ${error.message}`);
      }
    },
  };
}

function launchProgram(env, args, { cwd, program = PROGRAM } = {}) {
  const child = spawn(program, args, { env, cwd, stdio: ["ignore", "pipe", "pipe"] });
  const lines = [];
  const waiters = [];
  let buffered = "";
  const take = (chunk) => {
    buffered += chunk;
    let at;
    while ((at = buffered.indexOf("\n")) >= 0) {
      const line = buffered.slice(0, at);
      buffered = buffered.slice(at + 1);
      lines.push(line);
      for (const w of [...waiters]) {
        if (w.pattern.test(line)) {
          waiters.splice(waiters.indexOf(w), 1);
          w.done(line);
        }
      }
    }
  };
  child.stderr.on("data", take);
  child.stdout.on("data", take);
  const exited = once(child, "exit").then(([code, signal]) => ({ code, signal }));
  return {
    child,
    lines,
    exited,
    /** Resolves with the first output line from index `from` on that matches `pattern`. */
    waitFor(pattern, from = 0, ms = 20000) {
      const seen = lines.slice(from).find((l) => pattern.test(l));
      if (seen) return Promise.resolve(seen);
      return new Promise((done, fail) => {
        const timer = setTimeout(
          () => fail(new Error(`no line matching ${pattern} within ${ms * PATIENCE} ms:\n${lines.join("\n")}`)),
          ms * PATIENCE,
        );
        waiters.push({
          pattern,
          done: (line) => {
            clearTimeout(timer);
            done(line);
          },
        });
        exited.then(({ code }) => {
          clearTimeout(timer);
          fail(new Error(`the program ended (code ${code}) before ${pattern}:\n${lines.join("\n")}`));
        });
      });
    },
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGTERM");
      return exited;
    },
  };
}

/** Runs an X tool against the test display (in `env` when given) and returns its trimmed output. */
export function x(tool, args, { env } = {}) {
  const result = spawnSync(tool, args, { encoding: "utf8", env });
  if (result.status !== 0) throw new Error(`${tool} ${args.join(" ")} failed: ${result.stderr}`);
  return result.stdout.trim();
}

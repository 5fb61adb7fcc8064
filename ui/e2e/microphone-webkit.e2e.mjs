// Microphone capture in the real web view: the tests-only program's
// microphone page (tests/e2e-pages/microphone.ts) opens the microphone with
// WebKit's mock capture devices through `openMicrophone` and the
// "marrowlace-mic-tap" worklet. Chunks are 100 ms of the context's real
// rate (1,600 samples at 16,000 Hz; 4,410 at 44,100 Hz when 16,000 Hz is
// refused), scaled to the 16-bit range; a constant 1.0 arrives as 32768;
// closing twice is harmless and stops the tracks; a track's end reaches
// `onEnded` only while the microphone is open.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");

let session;
let program;
/** The value of a check that passed. */
let value;

before(async () => {
  session = await startSession();
  session.env.MARROWLACE_E2E_MOCK_CAPTURE = "1";
  program = session.launch(["marrowlace:e2e-microphone"], { program: PROGRAM });
  ({ value } = await pageChecks(program, "microphone"));
});

after(async () => {
  await program?.stop();
  session?.close();
});

for (const [name, rate, length] of [
  ["preferred", 16000, 1600],
  ["refused", 44100, 4410],
]) {
  test(`at ${rate} Hz the microphone gives chunks of ${length} scaled samples and closes twice`, () => {
    const { sampleRate, lengths, scaled, states } = value(name);
    assert.equal(sampleRate, rate);
    assert.deepEqual(lengths, [length, length, length]);
    assert.equal(scaled, true, "the mock microphone's tone is scaled past 1");
    assert.deepEqual(states, ["ended"], "close stopped the one audio track");
  });
}

test("the tap turns a sample of 1.0 into 32768.0", () => {
  assert.deepEqual(value("constantOne"), { length: 1600, first: 32768, last: 32768 });
});

test("a track's end reaches onEnded while open and not after close", () => {
  assert.deepEqual(value("ended"), { whileOpen: 1, afterClose: 0 });
});

// Operations for tests only: the unit tests add them to the readers' own,
// and the end-to-end page builds them into its vision worker.
import { loadedSwatch, type VisionState } from "../state";

export const TEST_OPERATIONS = {
  /** The swatch photo's size and the sum of its bytes: which photo the dispatcher holds. */
  testSwatch(_request: object, state: VisionState) {
    const { width, height, data } = loadedSwatch(state);
    let sum = 0;
    for (const byte of data) sum += byte;
    return { width, height, sum };
  },
  /**
   * Answers a value no message can carry, so the worker's message handler
   * throws and the worker stops before replying, as a crash in the middle of
   * an operation does. (On the interface thread it is answered as it is.)
   */
  testCrash: () => Symbol("crash"),
  /** Throws the request's message. */
  testThrow(request: { readonly message: string }) {
    throw new Error(request.message);
  },
};

export type TestOp = keyof typeof TEST_OPERATIONS;

// The same garment counts in the web view (launch link
// "marrowlace:e2e-garment-counts"): every case of every registered engine
// drafted here against the golden record node's unit test holds them to;
// the check answers each case's digest and the cases that differ.
import { checkSameCounts } from "../../ui/garments/checks/testing/check";
import { runWhenAsked } from "./support/report";

void runWhenAsked("garment-counts", async () => ({ counts: checkSameCounts }));

// The chart time-lapse: the replay plan of a journal and its schedule.
export { planTimelapse, type PlanUnit, type TimelapsePlan } from "./plan";
export { timelapseSchedule, type TimelapseSpeed } from "./schedule";

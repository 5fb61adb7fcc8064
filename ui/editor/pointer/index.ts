// Pointer routing of the chart canvas: what a contact starts, how samples
// reach the running tool session, hover and the canvas cursor.
export * from "./hover";
export * from "./route";

// Registers the component types of the camera and presentation subsystem.
#pragma once

void register_camera_types();

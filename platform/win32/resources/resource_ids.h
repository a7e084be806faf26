// Identifiers of the resources in tessaline.rc. Plain macros: the resource
// compiler reads this file as well as C++.
#ifndef TESSALINE_RESOURCE_IDS_H
#define TESSALINE_RESOURCE_IDS_H

// The window icon: 32x32 and 16x16, 16 colours.
#define IDI_TESSALINE 101

// 23x22, 16-colour pictures on a raised button face.
#define IDB_CLIPBOARD 201
#define IDB_SHOWCLASS 202

#endif
